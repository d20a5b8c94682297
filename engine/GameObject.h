#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

class Engine;
class Scene;

// A node of the scene tree. It owns its children and its components; the
// scene (or the engine, for objects that survive scene changes) owns roots.
class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // The object's own switch; it takes part in the game only while it and
    // every parent are switched on (and its scene is loaded).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    Engine& engine() const { return engine_; }
    bool isDestroyed() const { return isDestroyed_; }

    // Children, in order of creation.
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& AddChild(std::string name);
    // Moves this object under `newParent` (nullptr: to the root of its
    // scene), keeping its world pose when asked to.
    void SetParent(GameObject* newParent, bool keepWorldPose = true);

    // Child by path "A/B/C" below this object, inactive objects included.
    // Absence is normal here; see RequireChild for scene data that must exist.
    GameObject* FindChild(std::string_view path) const;
    // Like FindChild, but a missing object is a fault of the scene data and
    // throws with the path and where the search started.
    GameObject& RequireChild(std::string_view path) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // Nothing derives from a final type: its exact type is enough to
            // compare, far cheaper than a cast that fails (the layout and the
            // HUD ask every widget for its parts every frame).
            if constexpr (std::is_final_v<T>) {
                const Component& component = *c;
                if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> found;
        CollectInChildren(found);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Objects that survive scene changes live outside any scene until the
    // end of the run. Only roots can survive; a child is detached first.
    void DontDestroyOnLoad();
    bool survivesSceneChanges() const { return survives_; }

  private:
    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool wasActive);
    // Wakes everything below once a scene or template has been built.
    void FinishBuilding();
    void MarkDestroyed();
    std::unique_ptr<GameObject> Release(GameObject& child);
    template <class T>
    void CollectInChildren(std::vector<T*>& found) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        for (const auto& child : children_) child->CollectInChildren(found);
    }

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool isDestroyed_ = false;
    bool survives_ = false;
    // Set while a template builds this object: like a scene being loaded,
    // nothing in it wakes until the whole tree exists.
    bool isBuilding_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    friend class Engine;
    friend class Scene;
};

// Throws the error of a missing required component: the object's path and
// the type that was expected.
[[noreturn]] void ThrowMissingComponent(const GameObject& object, const std::type_info& type);

// The component of type T on `object`, for scene data that must carry it: a
// missing one is a fault of the scene data and throws with the object's path
// and the type (GetComponent is the quiet form). Found by argument-dependent
// lookup, so game code calls it as RequireComponent<T>(object).
template <class T>
T& RequireComponent(const GameObject& object) {
    if (T* component = object.GetComponent<T>()) return *component;
    ThrowMissingComponent(object, typeid(T));
}

}  // namespace engine
