/*
 * Picks the challenge store from the form of the database string and prepares that string for the
 * log. LoggableDatabase and OpenChallengeStore both ask IsPostgresUri first, so a string is logged
 * as a URI exactly when it is opened as one; anything else counts as a SQLite file path.
 */
#include "server/StoreChoice.h"

#include "server/PostgresChallengeStore.h"
#include "server/SqliteChallengeStore.h"

namespace server {

bool IsPostgresUri(std::string_view database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::string LoggableDatabase(std::string_view database) {
    if (!IsPostgresUri(database)) return std::string(database);
    std::size_t authority = database.find("://") + 3;
    std::size_t authorityEnd = database.find_first_of("/?", authority);
    if (authorityEnd == std::string_view::npos) authorityEnd = database.size();
    std::size_t at = database.rfind('@', authorityEnd);
    std::string loggable(database.substr(0, authority));
    if (at != std::string_view::npos && at >= authority) {
        std::string_view user = database.substr(authority, at - authority);
        loggable += user.substr(0, user.find(':'));
        loggable += database.substr(at, authorityEnd - at);
    } else {
        loggable += database.substr(authority, authorityEnd - authority);
    }
    std::size_t query = database.find('?', authorityEnd);
    loggable += database.substr(authorityEnd, query - authorityEnd);
    if (query == std::string_view::npos) return loggable;
    // The parameters but the password, in their order.
    char separator = '?';
    for (std::size_t start = query + 1; start <= database.size();) {
        std::size_t end = std::min(database.find('&', start), database.size());
        std::string_view parameter = database.substr(start, end - start);
        if (!parameter.empty() && !parameter.starts_with("password=")) {
            loggable += separator;
            loggable += parameter;
            // Only a kept parameter moves the separator on to '&', so "?password=x&a=1" becomes
            // "?a=1", and a query of nothing but the password loses its '?' too.
            separator = '&';
        }
        start = end + 1;
    }
    return loggable;
}

std::unique_ptr<ChallengeStore> OpenChallengeStore(const std::string& database,
                                                   std::int64_t keepPerGroup,
                                                   std::size_t cachedBodyBytes) {
    if (IsPostgresUri(database))
        return std::make_unique<PostgresChallengeStore>(database, keepPerGroup);
    return std::make_unique<SqliteChallengeStore>(database, keepPerGroup, cachedBodyBytes);
}

}  // namespace server
