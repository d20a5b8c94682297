#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/BodyCache.h"
#include "server/ChallengeStore.h"
#include "server/WalCheckpointer.h"

namespace server {

// Challenges in one SQLite file in WAL mode, created with its schema on first
// open. Each thread borrows a connection of its own from a pool, so readers
// never wait for each other and writers queue on SQLite's own lock.
//
// A random pick costs two index look-ups: every (track, group) numbers its
// challenges 0, 1, 2... in `slot`, so a uniform slot below the group's count
// names one row directly.
class SqliteChallengeStore : public ChallengeStore {
  public:
    // About 500 full races' gzip bodies.
    static constexpr std::size_t defaultCachedBodyBytes = 256 * 1024 * 1024;
    // Shorter bodies are read from the file each time: one that fits its
    // row's page is copied straight out of the mapped file in well under a
    // microsecond, as fast as a look-up in the cache. A full race is 0.5 MB.
    static constexpr std::size_t minCachedBodyBytes = 16 * 1024;

    // Opens or creates the database. A save into a (track, group) holding
    // keepPerGroup challenges or more first deletes its oldest ones, so it
    // keeps the newest keepPerGroup; 0 keeps all. The newest saved or loaded
    // gzip bodies of minCachedBodyBytes or more, up to cachedBodyBytes in all
    // (0: none), are kept in memory for downloads. Throws StoreError if it cannot.
    explicit SqliteChallengeStore(std::string path, std::int64_t keepPerGroup = 0,
                                  std::size_t cachedBodyBytes = defaultCachedBodyBytes);
    ~SqliteChallengeStore() override;

    std::vector<std::int64_t> SaveAll(std::span<const PreparedChallenge> challenges) override;
    std::shared_ptr<const std::string> LoadRandom(std::string_view trackId, int vehiclePowerGroup,
                                                  BodyEncoding encoding) override;
    std::int64_t Count(std::string_view trackId, int vehiclePowerGroup) override;

  private:
    struct Connection;
    class Lease;

    void MakeRoom(Lease& lease, std::string_view trackId, int vehiclePowerGroup);

    std::string path;
    std::int64_t keepPerGroup;
    std::mutex poolMutex;
    std::vector<std::unique_ptr<Connection>> idleConnections;
    BodyCache cache;
    // Last, so that its thread stops first; the pooled connections no longer commit by then.
    std::unique_ptr<Connection> checkpointConnection;
    std::unique_ptr<WalCheckpointer> checkpointer;
};

}  // namespace server
