#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

// Moves the pointer that owns `object` out of `owners`, keeping the order of
// the rest; empty when `owners` does not hold it.
template <class T>
std::unique_ptr<T> TakeOwned(std::vector<std::unique_ptr<T>>& owners, const T& object) {
    auto it = std::find_if(owners.begin(), owners.end(),
                           [&](const std::unique_ptr<T>& p) { return p.get() == &object; });
    if (it == owners.end()) return nullptr;
    std::unique_ptr<T> owned = std::move(*it);
    owners.erase(it);
    return owned;
}

}  // namespace engine
