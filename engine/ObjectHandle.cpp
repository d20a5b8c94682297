/*
 * Gives the watchers of one object a shared alive flag, cleared when the object is destroyed.
 */
#include "engine/ObjectHandle.h"

namespace engine {

std::shared_ptr<const bool> ObjectLifetimes::Watch(GameObject& object) {
    auto& flag = alive_[&object];
    if (!flag) flag = std::make_shared<bool>(true);
    return flag;
}

void ObjectLifetimes::OnObjectDestroyed(GameObject& object) {
    auto it = alive_.find(&object);
    if (it == alive_.end()) return;
    *it->second = false;
    // A later object at the same address must get a fresh flag.
    alive_.erase(it);
}

}  // namespace engine
