/*
 * Keeps one shared flag per watched object; destruction sets it false before dropping the entry,
 * so watchers still holding it see the change.
 */
#include "cart/ObjectHandle.h"

namespace Controller {

std::shared_ptr<const bool> ObjectLifetimes::Watch(engine::GameObject& object) {
    auto& flag = alive_[&object];
    if (!flag) flag = std::make_shared<bool>(true);
    return flag;
}

void ObjectLifetimes::OnObjectDestroyed(engine::GameObject& object) {
    auto it = alive_.find(&object);
    if (it == alive_.end()) return;
    *it->second = false;
    alive_.erase(it);
}

}  // namespace Controller
