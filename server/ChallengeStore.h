#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Gzip.h"

namespace server {

// A store that cannot do what was asked (database unreachable, disk full).
// Handlers answer it with HTTP 500; it never means bad input.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An upload ready to store but for its id. Its download body is the id's
// decimal digits followed by the text `bodyAfterId` was deflated from; the
// store keeps it gzip, finished from `bodyAfterId` once the id is known, so
// that downloads mostly copy bytes.
struct PreparedChallenge {
    std::string trackId;
    int vehiclePowerGroup = 0;
    std::string username;  // kept beside the body for moderation
    DeflatedText bodyAfterId;
};

enum class BodyEncoding { Identity, Gzip };

// Where challenges live. Every operation may be called from any thread at
// once; each throws StoreError when the storage fails.
class ChallengeStore {
  public:
    virtual ~ChallengeStore() = default;

    // Stores the challenges in one transaction, each under a fresh id taken
    // inside it (never handed out before, even across restarts), and returns
    // the ids in order. Durable against a crash of this process once it
    // returns; when it throws, none of them is stored.
    virtual std::vector<std::int64_t> SaveAll(std::span<const PreparedChallenge> challenges) = 0;
    // The body of a challenge of that track and group picked uniformly at
    // random, in the asked encoding; null when there is no such challenge.
    // Shared, never changed: the store may keep it to hand out again.
    virtual std::shared_ptr<const std::string> LoadRandom(std::string_view trackId,
                                                          int vehiclePowerGroup,
                                                          BodyEncoding encoding) = 0;
    // Challenges stored for that track and group.
    virtual std::int64_t Count(std::string_view trackId, int vehiclePowerGroup) = 0;
};

}  // namespace server
