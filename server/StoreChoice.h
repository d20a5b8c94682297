#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/ChallengeStore.h"
#include "server/SqliteChallengeStore.h"

namespace server {

// Whether --db names a PostgreSQL database (a libpq URI, "postgresql://" or
// "postgres://") rather than a SQLite file.
bool IsPostgresUri(std::string_view database);

// The database as it may be written to a log: a URI loses its password, in
// the user part or as a "password" parameter; a file path stays as it is.
std::string LoggableDatabase(std::string_view database);

// Opens the store that --db names, keeping the newest keepPerGroup challenges
// of each track and group (0: all); a SQLite store keeps up to
// cachedBodyBytes of bodies in memory (PostgreSQL reads every one). Throws
// StoreError.
std::unique_ptr<ChallengeStore> OpenChallengeStore(
    const std::string& database, std::int64_t keepPerGroup,
    std::size_t cachedBodyBytes = SqliteChallengeStore::defaultCachedBodyBytes);

}  // namespace server
