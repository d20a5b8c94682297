#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Stored bodies kept in memory by challenge id, shared with the downloads
// that send them, so a pick among them reads no blob and copies nothing. A
// stored body never changes, so an entry is never stale; the oldest entries
// go once the bytes pass the budget. Bodies below a minimum size are not
// kept: reading one from the store costs no more than finding it here, and
// its entry would take more memory than its bytes. Safe from any thread.
class BodyCache {
  public:
    using Body = std::shared_ptr<const std::string>;

    // maxBytes: bodies kept at most, in bytes; 0 keeps none. minBodyBytes: the
    // size below which a body is not kept.
    explicit BodyCache(std::size_t maxBytes, std::size_t minBodyBytes = 0)
        : maxBytes(maxBytes), minBodyBytes(minBodyBytes) {}

    // The body of challenge `id`, or null when it is not kept.
    Body Find(std::int64_t id);
    // Keeps `body` as challenge `id`'s, dropping the oldest entries beyond the
    // budget; a body below the minimum size is left out.
    void Add(std::int64_t id, Body body);
    // Forgets challenge `id` (deleted from the store).
    void Remove(std::int64_t id);

  private:
    std::mutex mutex;
    std::unordered_map<std::int64_t, Body> bodies;
    std::deque<std::int64_t> order;  // ids in the order they came, oldest first
    std::size_t bytes = 0;
    const std::size_t maxBytes;
    const std::size_t minBodyBytes;
};

}  // namespace server
