#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ChallengeStore.h"

namespace server {

// Challenges in a PostgreSQL database that several servers may share: ids
// from a sequence, so no two servers hand out the same one. Each thread
// borrows a connection of its own from a pool, with every statement prepared
// on it once.
//
// The layout is the SQLite store's: every (track, group) numbers its
// challenges 0, 1, 2... in `slot`, so a random pick is one statement of index
// look-ups, whatever the table's size. A save locks its groups' rows, in one
// order for all servers, so concurrent saves neither deadlock nor leave gaps.
// Bodies are kept gzip only, a quarter of the bytes to write: a download
// without gzip is inflated on the way out.
class PostgresChallengeStore : public ChallengeStore {
  public:
    // Connects to the libpq URI ("postgresql://user@host/db") and creates or
    // migrates the schema. Retention as in SqliteChallengeStore: a save into
    // a (track, group) keeps its newest keepPerGroup; 0 keeps all. Throws
    // StoreError when it cannot connect or the schema is newer than this server's.
    explicit PostgresChallengeStore(std::string uri, std::int64_t keepPerGroup = 0);
    ~PostgresChallengeStore() override;

    std::vector<std::int64_t> SaveAll(std::span<const PreparedChallenge> challenges) override;
    std::shared_ptr<const std::string> LoadRandom(std::string_view trackId, int vehiclePowerGroup,
                                                  BodyEncoding encoding) override;
    std::int64_t Count(std::string_view trackId, int vehiclePowerGroup) override;

    // The schema version this server creates and reads.
    static int SchemaVersion();

  private:
    class Connection;
    class Lease;

    std::string uri;
    std::int64_t keepPerGroup;
    std::mutex poolMutex;
    std::vector<std::unique_ptr<Connection>> idleConnections;
};

}  // namespace server
