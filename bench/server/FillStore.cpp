/*
 * Fills one track and group of a challenge store up to a wanted count. FillStore counts the group
 * first and goes on only if it is empty. A PostgreSQL URI then goes to CopyRows, which writes the
 * table rows over a connection of its own, and any other database goes through the store's SaveAll
 * in batches. Either way the challenges share one body that is deflated a single time.
 */
#include "bench/server/FillStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "server/Gzip.h"
#include "server/StoreChoice.h"

namespace bench {
namespace {

constexpr std::int64_t challengesPerTransaction = 100000;

void SaveInTransactions(server::ChallengeStore& store, std::int64_t count,
                        const std::string& trackId, int group) {
    std::vector<server::PreparedChallenge> batch(
        std::min(count, challengesPerTransaction),
        {.trackId = trackId,
         .vehiclePowerGroup = group,
         .username = "Racer",
         .bodyAfterId = server::DeflateText(kFilledBodyAfterId)});
    // The same batch is saved again and again, the last time cut to what is left: a count of
    // 250,000 gives saves of 100,000, 100,000 and 50,000.
    for (std::int64_t stored = 0; stored < count; stored += challengesPerTransaction)
        store.SaveAll(std::span(batch.data(),
                                std::min<std::int64_t>(challengesPerTransaction, count - stored)));
}

class Postgres {
  public:
    explicit Postgres(const std::string& uri) : db(PQconnectdb(uri.c_str())) {
        if (PQstatus(db) != CONNECTION_OK) Fail("connect");
    }
    ~Postgres() { PQfinish(db); }
    // The destructor closes the connection, so a copy would close it a second time.
    Postgres(const Postgres&) = delete;
    Postgres& operator=(const Postgres&) = delete;

    void Execute(const std::string& sql) {
        PGresult* result = PQexec(db, sql.c_str());
        bool ok =
            PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        // The status is read before this frees the result, and the result is freed before Fail
        // throws. The error text belongs to the connection, so it is still there.
        PQclear(result);
        if (!ok) Fail(sql);
    }
    // COPY ... FROM STDIN of the rows `row(i, text)` appends in text format.
    template <class Row>
    void Copy(const std::string& table, std::int64_t count, Row row) {
        PGresult* started = PQexec(db, ("COPY " + table + " FROM STDIN").c_str());
        bool copying = PQresultStatus(started) == PGRES_COPY_IN;
        PQclear(started);
        if (!copying) Fail("COPY " + table);
        std::string text;
        for (std::int64_t i = 0; i < count; ++i) {
            row(i, text);
            // Rows go out once more than 1 MiB has gathered, which bounds the memory, and the last
            // row sends whatever remains.
            if (text.size() > (1 << 20) || i + 1 == count) {
                if (PQputCopyData(db, text.data(), static_cast<int>(text.size())) != 1)
                    Fail("COPY " + table);
                text.clear();
            }
        }
        if (PQputCopyEnd(db, nullptr) != 1) Fail("COPY " + table);
        // PQputCopyEnd only sends the end mark; whether the server accepted the rows shows in this
        // result.
        PGresult* result = PQgetResult(db);
        bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!ok) Fail("COPY " + table);
    }

  private:
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error(what + ": " + PQerrorMessage(db));
    }
    PGconn* db;
};

// The rows SaveAll would write for challenges 1 to count, slots 0 to
// count - 1, in one transaction.
void CopyRows(const std::string& uri, std::int64_t count, const std::string& trackId, int group) {
    server::DeflatedText deflated = server::DeflateText(kFilledBodyAfterId);
    std::string key = trackId + "\t" + std::to_string(group) + "\t";
    Postgres db(uri);
    // If a later step throws before COMMIT, closing the connection rolls everything back and the
    // group stays empty for another try.
    db.Execute("BEGIN");
    db.Copy("challenges (id, track_id, power_group, username)", count,
            [&](std::int64_t i, std::string& text) {
                text += std::to_string(i + 1) + "\t" + key + "Racer\n";
            });
    db.Copy("challenge_slots (track_id, power_group, slot, id)", count,
            [&](std::int64_t i, std::string& text) {
                text += key + std::to_string(i) + "\t" + std::to_string(i + 1) + "\n";
            });
    db.Copy("gzip_bodies (id, bytes)", count, [&](std::int64_t i, std::string& text) {
        std::string id = std::to_string(i + 1);
        // COPY's text format takes a backslash as an escape, so two are sent to leave \x, the
        // prefix of bytea's hex form. A byte 0x1f then follows as "1f".
        text += id + "\t\\\\x";
        static constexpr char hex[] = "0123456789abcdef";
        for (unsigned char byte : server::GzipWithPrefix(id, deflated)) {
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
        text += '\n';
    });
    db.Execute("INSERT INTO challenge_groups (track_id, power_group, challenge_count) VALUES ('" +
               trackId + "', " + std::to_string(group) + ", " + std::to_string(count) + ")");
    // The ids were written by hand, so the sequence is moved on: its next value is count + 1.
    db.Execute("SELECT setval('challenge_ids', " + std::to_string(count) + ")");
    db.Execute("COMMIT");
    db.Execute("ANALYZE");
}

}  // namespace

void FillStore(const std::string& database, std::int64_t count, const std::string& trackId,
               int vehiclePowerGroup) {
    auto store = server::OpenChallengeStore(database, 0);
    std::int64_t stored = store->Count(trackId, vehiclePowerGroup);
    if (stored == count) return;
    if (stored != 0)
        throw std::runtime_error(database + " holds " + std::to_string(stored) +
                                 " challenges of the group, not 0 or " + std::to_string(count));
    if (server::IsPostgresUri(database))
        CopyRows(database, count, trackId, vehiclePowerGroup);
    else
        SaveInTransactions(*store, count, trackId, vehiclePowerGroup);
}

}  // namespace bench
