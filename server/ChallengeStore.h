#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

// A store that cannot do what was asked (database unreachable, disk full).
// Handlers answer it with HTTP 500; it never means bad input.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One challenge as stored: its download body twice, plain and gzip, made once
// at upload so that downloads only copy bytes.
struct StoredChallenge {
    std::int64_t id = 0;  // from NextChallengeId; field 0 of body
    std::string trackId;
    int vehiclePowerGroup = 0;
    std::string username;  // kept beside the body for moderation
    std::string body;
    std::string gzipBody;
};

enum class BodyEncoding { Identity, Gzip };

// Where challenges live. Every operation may be called from any thread at
// once; each throws StoreError when the storage fails.
class ChallengeStore {
public:
    virtual ~ChallengeStore() = default;

    // A fresh id, never handed out before, even across restarts. An id whose
    // challenge is never saved is simply skipped.
    virtual std::int64_t NextChallengeId() = 0;
    // Stores the challenge; durable against a crash of this process once it returns.
    virtual void Save(const StoredChallenge& challenge) = 0;
    // The body of a challenge of that track and group picked uniformly at
    // random, in the asked encoding; none when there is no such challenge.
    virtual std::optional<std::string> LoadRandom(std::string_view trackId, int vehiclePowerGroup,
                                                  BodyEncoding encoding) = 0;
    // Challenges stored for that track and group.
    virtual std::int64_t Count(std::string_view trackId, int vehiclePowerGroup) = 0;
};

}  // namespace server
