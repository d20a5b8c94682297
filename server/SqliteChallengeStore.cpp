#include "server/SqliteChallengeStore.h"

#include <sqlite3.h>

#include <chrono>
#include <random>

#include "server/Gzip.h"

namespace server {
namespace {

// Large pages keep a 1 MB body to a short overflow chain; set only when the
// file is created. Reads go through a memory map of the file. Commits do not
// wait for the disk (synchronous NORMAL): a committed upload survives a crash
// of the process, though not a power cut. A WAL that starts over is
// written over in place: truncating it to a smaller file each time held the
// writer for 0.4 s. Only one that grew past the writer's bound shrinks back.
constexpr const char* openPragmas = R"sql(
PRAGMA page_size = 65536;
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
PRAGMA mmap_size = 2147418112;
PRAGMA journal_size_limit = 536870912;
)sql";

// Bodies sit in a table of their own so that reading the rest never walks
// past them. Only the gzip form is stored (a plain download is inflated from
// it), so an upload writes a third of the bytes; a database from before keeps
// the same bodies in gzip_bodies and loses only the duplicate.
constexpr const char* schema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE IF NOT EXISTS challenge_ids (next_id INTEGER NOT NULL);
INSERT INTO challenge_ids SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM challenge_ids);
CREATE TABLE IF NOT EXISTS challenge_groups (
    track_id TEXT NOT NULL,
    power_group INTEGER NOT NULL,
    challenge_count INTEGER NOT NULL,
    PRIMARY KEY (track_id, power_group)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS challenges (
    id INTEGER PRIMARY KEY,
    track_id TEXT NOT NULL,
    power_group INTEGER NOT NULL,
    slot INTEGER NOT NULL,
    username TEXT NOT NULL,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
    UNIQUE (track_id, power_group, slot)
);
CREATE INDEX IF NOT EXISTS challenges_by_age ON challenges (track_id, power_group, id);
DROP TABLE IF EXISTS plain_bodies;
CREATE TABLE IF NOT EXISTS gzip_bodies (id INTEGER PRIMARY KEY, bytes BLOB NOT NULL);
COMMIT;
)sql";

constexpr int busyTimeoutMs = 10000;

// Binds a blob instead of text: the bodies are bytes.
struct Bytes {
    const std::string& bytes;
};

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            throw StoreError(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1, ?2... for one run; Step then Done (or the next
    // Run) reset it.
    template <class... Values>
    Statement& Run(const Values&... values) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        int index = 0;
        (Bind(++index, values), ...);
        return *this;
    }
    // True while a row is there to read.
    bool Step() {
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw StoreError(std::string("step: ") + sqlite3_errmsg(db));
    }
    // Runs to completion and drops the bindings, which point into the caller's strings.
    void Done() {
        while (Step()) {
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    std::int64_t Integer(int column) { return sqlite3_column_int64(statement, column); }
    // Valid until the next Step, Done or Run.
    std::string_view Blob(int column) {
        auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
    }

  private:
    void Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(statement, index, value)); }
    void Bind(int index, int value) { Check(sqlite3_bind_int(statement, index, value)); }
    void Bind(int index, double value) { Check(sqlite3_bind_double(statement, index, value)); }
    void Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                                  SQLITE_UTF8));
    }
    void Bind(int index, const std::string& text) { Bind(index, std::string_view(text)); }
    void Bind(int index, Bytes blob) {
        Check(sqlite3_bind_blob64(statement, index, blob.bytes.data(), blob.bytes.size(),
                                  SQLITE_STATIC));
    }
    void Check(int result) {
        if (result != SQLITE_OK) throw StoreError(std::string("bind: ") + sqlite3_errmsg(db));
    }

    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

}  // namespace

struct SqliteChallengeStore::Connection {
    // Commits wake `checkpointer`; none: this connection checkpoints for the others.
    Connection(const std::string& path, WalCheckpointer* checkpointer) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StoreError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db, busyTimeoutMs);
        Execute(openPragmas);
        if (checkpointer) checkpointer->Watch(db);
    }
    ~Connection() {
        statements.reset();
        sqlite3_close(db);
    }

    void Execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db);
            sqlite3_free(error);
            throw StoreError(message);
        }
    }

    struct Statements {
        explicit Statements(sqlite3* db)
            : nextId(db, "UPDATE challenge_ids SET next_id = next_id + 1 RETURNING next_id - 1"),
              begin(db, "BEGIN IMMEDIATE"),
              commit(db, "COMMIT"),
              rollback(db, "ROLLBACK"),
              addToGroup(db,
                         "INSERT INTO challenge_groups (track_id, power_group, challenge_count) "
                         "VALUES (?1, ?2, 1) "
                         "ON CONFLICT (track_id, power_group) DO UPDATE SET challenge_count = "
                         "challenge_count + 1 "
                         "RETURNING challenge_count"),
              insertChallenge(db,
                              "INSERT INTO challenges (id, track_id, power_group, slot, username) "
                              "VALUES (?1, ?2, ?3, ?4, ?5)"),
              insertGzip(db, "INSERT INTO gzip_bodies (id, bytes) VALUES (?1, ?2)"),
              count(db,
                    "SELECT challenge_count FROM challenge_groups WHERE track_id = ?1 AND "
                    "power_group = ?2"),
              oldest(db,
                     "SELECT id, slot FROM challenges WHERE track_id = ?1 AND power_group = ?2 "
                     "ORDER BY id LIMIT 1"),
              deleteChallenge(db, "DELETE FROM challenges WHERE id = ?1"),
              deleteGzip(db, "DELETE FROM gzip_bodies WHERE id = ?1"),
              moveSlot(db,
                       "UPDATE challenges SET slot = ?4 WHERE track_id = ?1 AND power_group = ?2 "
                       "AND slot = ?3"),
              shrinkGroup(db,
                          "UPDATE challenge_groups SET challenge_count = challenge_count - 1 "
                          "WHERE track_id = ?1 AND power_group = ?2"),
              pick(db,
                   "SELECT c.id FROM challenge_groups g JOIN challenges c ON c.track_id = "
                   "g.track_id AND c.power_group = g.power_group AND c.slot = CAST(?3 * "
                   "g.challenge_count AS INTEGER) WHERE g.track_id = ?1 AND g.power_group = ?2"),
              loadGzip(db, "SELECT bytes FROM gzip_bodies WHERE id = ?1") {}
        Statement nextId, begin, commit, rollback, addToGroup, insertChallenge, insertGzip;
        Statement count, oldest, deleteChallenge, deleteGzip, moveSlot, shrinkGroup;
        Statement pick, loadGzip;
    };

    // Prepared after the schema exists.
    Statements& Get() {
        if (!statements) statements = std::make_unique<Statements>(db);
        return *statements;
    }

    sqlite3* db = nullptr;
    std::unique_ptr<Statements> statements;
};

// A connection borrowed from the pool for one operation.
class SqliteChallengeStore::Lease {
  public:
    explicit Lease(SqliteChallengeStore& store) : store(store) {
        {
            std::lock_guard lock(store.poolMutex);
            if (!store.idleConnections.empty()) {
                connection = std::move(store.idleConnections.back());
                store.idleConnections.pop_back();
            }
        }
        if (!connection)
            connection = std::make_unique<Connection>(store.path, store.checkpointer.get());
    }
    // A statement left mid-way by an exception would hold its read
    // transaction open in the pool: reset them all.
    ~Lease() {
        for (sqlite3_stmt* s = sqlite3_next_stmt(connection->db, nullptr); s;
             s = sqlite3_next_stmt(connection->db, s))
            sqlite3_reset(s);
        std::lock_guard lock(store.poolMutex);
        store.idleConnections.push_back(std::move(connection));
    }
    Connection::Statements* operator->() { return &connection->Get(); }

  private:
    SqliteChallengeStore& store;
    std::unique_ptr<Connection> connection;
};

SqliteChallengeStore::SqliteChallengeStore(std::string path_, std::int64_t keepPerGroup,
                                           std::size_t cachedBodyBytes)
    : path(std::move(path_)),
      keepPerGroup(keepPerGroup),
      cache(cachedBodyBytes, minCachedBodyBytes) {
    checkpointConnection = std::make_unique<Connection>(path, nullptr);
    checkpointConnection->Execute(schema);
    checkpointer = std::make_unique<WalCheckpointer>(checkpointConnection->db);
}

SqliteChallengeStore::~SqliteChallengeStore() = default;

// Deletes the group's oldest challenges until one more fits under the bound.
// Each deleted slot takes the group's last challenge, so slots stay 0 to
// count - 1 without gaps and a pick stays uniform.
void SqliteChallengeStore::MakeRoom(Lease& lease, std::string_view trackId, int vehiclePowerGroup) {
    Statement& count = lease->count.Run(trackId, vehiclePowerGroup);
    std::int64_t challenges = count.Step() ? count.Integer(0) : 0;
    count.Done();
    for (; challenges >= keepPerGroup; --challenges) {
        Statement& oldest = lease->oldest.Run(trackId, vehiclePowerGroup);
        if (!oldest.Step()) throw StoreError("challenge_groups counts challenges that are missing");
        std::int64_t id = oldest.Integer(0), slot = oldest.Integer(1);
        oldest.Done();
        lease->deleteChallenge.Run(id).Done();
        lease->deleteGzip.Run(id).Done();
        cache.Remove(id);
        if (slot != challenges - 1)
            lease->moveSlot.Run(trackId, vehiclePowerGroup, challenges - 1, slot).Done();
        lease->shrinkGroup.Run(trackId, vehiclePowerGroup).Done();
    }
}

std::vector<std::int64_t> SqliteChallengeStore::SaveAll(
    std::span<const PreparedChallenge> challenges) {
    std::vector<std::int64_t> ids;
    std::vector<BodyCache::Body> bodies;
    Lease lease(*this);
    lease->begin.Run().Done();
    try {
        for (const PreparedChallenge& challenge : challenges) {
            Statement& next = lease->nextId.Run();
            if (!next.Step()) throw StoreError("challenge_ids is empty");
            std::int64_t id = next.Integer(0);
            next.Done();
            if (keepPerGroup > 0) MakeRoom(lease, challenge.trackId, challenge.vehiclePowerGroup);
            Statement& group =
                lease->addToGroup.Run(challenge.trackId, challenge.vehiclePowerGroup);
            if (!group.Step()) throw StoreError("challenge_groups returned no count");
            std::int64_t slot = group.Integer(0) - 1;
            group.Done();
            lease->insertChallenge
                .Run(id, challenge.trackId, challenge.vehiclePowerGroup, slot, challenge.username)
                .Done();
            std::string idText = std::to_string(id);
            auto gzipBody =
                std::make_shared<const std::string>(GzipWithPrefix(idText, challenge.bodyAfterId));
            lease->insertGzip.Run(id, Bytes{*gzipBody}).Done();
            ids.push_back(id);
            bodies.push_back(std::move(gzipBody));
        }
        lease->commit.Run().Done();
    } catch (...) {
        try {
            lease->rollback.Run().Done();
        } catch (const StoreError&) {
            // SQLite may have rolled back by itself already.
        }
        throw;
    }
    // The newest challenges are picked from the cache from the first download on.
    for (std::size_t i = 0; i < ids.size(); ++i) cache.Add(ids[i], std::move(bodies[i]));
    return ids;
}

std::shared_ptr<const std::string> SqliteChallengeStore::LoadRandom(std::string_view trackId,
                                                                    int vehiclePowerGroup,
                                                                    BodyEncoding encoding) {
    thread_local std::mt19937_64 random(
        std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count());
    // 53 random bits: exactly representable, and below 1.
    const double draw = static_cast<double>(random() >> 11) * 0x1.0p-53;
    Lease lease(*this);
    Statement& pick = lease->pick.Run(trackId, vehiclePowerGroup, draw);
    if (!pick.Step()) return nullptr;
    const std::int64_t id = pick.Integer(0);
    BodyCache::Body gzipBody = cache.Find(id);
    if (!gzipBody) {
        // Read while the pick's statement is still open: one read transaction,
        // one snapshot, so the body is there even if a save prunes it meanwhile.
        Statement& load = lease->loadGzip.Run(id);
        if (!load.Step()) throw StoreError("a picked challenge has no body");
        gzipBody = std::make_shared<const std::string>(load.Blob(0));
        load.Done();
        cache.Add(id, gzipBody);
    }
    pick.Done();
    if (encoding == BodyEncoding::Gzip) return gzipBody;
    std::optional<std::string> body = GzipDecompress(*gzipBody);
    if (!body) throw StoreError("a stored body does not inflate");
    return std::make_shared<const std::string>(std::move(*body));
}

std::int64_t SqliteChallengeStore::Count(std::string_view trackId, int vehiclePowerGroup) {
    Lease lease(*this);
    Statement& count = lease->count.Run(trackId, vehiclePowerGroup);
    std::int64_t challenges = count.Step() ? count.Integer(0) : 0;
    count.Done();
    return challenges;
}

}  // namespace server
