/*
 * Keeps the tree of game objects: it moves subtrees between owners and tells components when their
 * effective active state changes. One unique_ptr, held by the parent, a scene or the engine, owns
 * an object, so a move takes that pointer from the old owner before handing it to the new one.
 * Code that may change activity samples activeInHierarchy() first and passes the old value to
 * PropagateActivation, which compares it with the new one and walks down the tree.
 */
#include "engine/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TakeOwned.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    const GameObject* o = this;
    for (;; o = o->parent_) {
        if (!o->activeSelf_ || o->isBuilding_) return false;
        // Stops with o on the root, since only roots carry scene_.
        if (!o->parent_) break;
    }
    // A scene's objects take part only once the whole scene is built.
    return !o->scene_ || o->scene_->isLoaded();
}

void GameObject::FinishBuilding() {
    isBuilding_ = false;
    // The building flag made the whole subtree count as inactive, so the previous state is false.
    PropagateActivation(false);
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    PropagateActivation(wasActive);
}

void GameObject::PropagateActivation(bool wasActive) {
    bool isActive = activeInHierarchy();
    // Under an inactive parent a switch changes nothing in effect, so nobody is told.
    if (isActive == wasActive) return;
    // Components may add children or components while being told; walk by
    // index so that growth during the walk is safe.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Refers to the component itself, not its slot, so it stays valid when the vector
        // reallocates.
        Component& c = *components_[i];
        if (isActive) {
            c.Activate();
        } else {
            c.Deactivate();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        // A child switched off itself was inactive before and still is, so its subtree is skipped.
        if (child.activeSelf_) child.PropagateActivation(wasActive);
    }
}

GameObject& GameObject::AddChild(std::string name) {
    auto child = std::make_unique<GameObject>(engine_, std::move(name));
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<GameObject> GameObject::Release(GameObject& child) {
    std::unique_ptr<GameObject> owned = TakeOwned(children_, child);
    // Without this the detached subtree would still take its activity and scene from the old
    // parent.
    if (owned) owned->parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // Climbs from the new parent to its root; meeting this object on the way would mean a cycle in
    // which the subtree owns itself. A null parent skips the loop.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) throw std::logic_error("cannot parent " + name_ + " under itself");
    }
    // Pose and activity depend on the old parents, so they are read before the object is detached.
    Vector3 worldPos = transform_.position();
    Quaternion worldRot = transform_.rotation();
    bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> owned;
    // Found through the root, so it too must be read before detaching. It is null for an object
    // outside any scene, which then goes to the default scene if it becomes a root.
    Scene* home = scene();
    if (parent_) {
        owned = parent_->Release(*this);
    } else if (survives_) {
        owned = engine_.ReleaseSurvivor(*this);
    } else if (scene_) {
        owned = scene_->Release(*this);
    }
    if (!owned) throw std::logic_error("object " + name_ + " has no owner");

    if (newParent) {
        owned->parent_ = newParent;
        // Both marks belong to roots; a child's scene is looked up through its parents.
        owned->scene_ = nullptr;
        owned->survives_ = false;
        newParent->children_.push_back(std::move(owned));
    } else {
        (home ? *home : engine_.defaultScene()).Adopt(std::move(owned));
    }
    if (keepWorldPose) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    transform_.Touch();
    PropagateActivation(wasActive);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        // For "A/B" the first pass takes "A" and leaves "B"; the second finds no slash, takes "B"
        // whole and leaves an empty path, which ends the loop. An empty path at the start returns
        // this object.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_) {
            // Among children of the same name, the first created wins.
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

GameObject& GameObject::RequireChild(std::string_view path) const {
    if (GameObject* found = FindChild(path)) return *found;
    throw std::runtime_error("scene object \"" + std::string(path) + "\" not found under \"" +
                             name_ + "\"");
}

void ThrowMissingComponent(const GameObject& object, const std::type_info& type) {
    std::string path = object.name();
    for (const GameObject* up = object.parent(); up; up = up->parent())
        path = up->name() + "/" + path;
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free. A non-zero status falls back
    // to the raw type name.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    throw std::runtime_error("scene object \"" + path + "\" has no " +
                             (status == 0 ? readable.get() : type.name()) + " component");
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    engine_.RegisterComponent(c);
    // Under an inactive object the component is activated later, by PropagateActivation.
    if (activeInHierarchy()) c.Activate();
}

void GameObject::DontDestroyOnLoad() {
    if (survives_) return;
    // Only the owner of a root can be the scene, so a child first becomes a root of its scene.
    if (parent_) SetParent(nullptr);
    if (!scene_) return;
    engine_.AdoptSurvivor(scene_->Release(*this));
}

// Marks the whole subtree while its memory is still valid; handles to these objects read as empty
// from here on.
void GameObject::MarkDestroyed() {
    isDestroyed_ = true;
    for (auto& child : children_) child->MarkDestroyed();
}

}  // namespace engine
