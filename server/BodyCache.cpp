#include "server/BodyCache.h"

#include <algorithm>

namespace server {

BodyCache::Body BodyCache::Find(std::int64_t id) {
    std::lock_guard lock(mutex);
    auto found = bodies.find(id);
    return found == bodies.end() ? nullptr : found->second;
}

void BodyCache::Add(std::int64_t id, Body body) {
    if (!body || body->size() < minBodyBytes || body->size() > maxBytes) return;
    std::lock_guard lock(mutex);
    auto [entry, added] = bodies.try_emplace(id, body);
    if (!added) return;
    bytes += body->size();
    order.push_back(id);
    // Ids removed meanwhile linger in `order` until they come up: sweep
    // them out when they outnumber the bodies kept.
    if (order.size() > 2 * bodies.size() + 64)
        std::erase_if(order, [this](std::int64_t kept) { return !bodies.contains(kept); });
    while (bytes > maxBytes) {
        auto oldest = bodies.find(order.front());
        order.pop_front();
        if (oldest == bodies.end()) continue;  // removed already
        bytes -= oldest->second->size();
        bodies.erase(oldest);
    }
}

void BodyCache::Remove(std::int64_t id) {
    std::lock_guard lock(mutex);
    auto found = bodies.find(id);
    if (found == bodies.end()) return;
    bytes -= found->second->size();
    bodies.erase(found);
}

}  // namespace server
