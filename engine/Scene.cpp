/*
 * Owns a scene's roots and keeps each root's back pointer in step with the list: Adopt sets it on
 * entry, Release clears it on exit.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"
#include "engine/TakeOwned.h"

namespace engine {

GameObject& Scene::CreateRoot(std::string name) {
    auto root = std::make_unique<GameObject>(engine_, std::move(name));
    GameObject& ref = *root;
    Adopt(std::move(root));
    return ref;
}

void Scene::SetRootsActive(bool active) {
    // Rereading the size on each pass keeps the index valid if SetActive changes the list
    // meanwhile.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->SetActive(active);
}

std::unique_ptr<GameObject> Scene::Release(GameObject& root) {
    std::unique_ptr<GameObject> owned = TakeOwned(roots_, root);
    if (owned) owned->scene_ = nullptr;
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    root->scene_ = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

}  // namespace engine
