#include "server/PostgresChallengeStore.h"

#include <endian.h>
#include <libpq-fe.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <type_traits>
#include <utility>

#include "server/AccessLog.h"
#include "server/Gzip.h"
#include "server/StoreChoice.h"

namespace server {
namespace {

// Each entry takes a database from the version before it to its own number
// (its index + 1). A new layout is a new entry, never an edit of one that
// has shipped: servers of every version may meet the same database.
constexpr const char* migrations[] = {
    R"sql(
CREATE SEQUENCE challenge_ids;
CREATE TABLE challenge_groups (
    track_id text NOT NULL,
    power_group bigint NOT NULL,
    challenge_count bigint NOT NULL,
    PRIMARY KEY (track_id, power_group)
);
CREATE TABLE challenges (
    id bigint PRIMARY KEY,
    track_id text NOT NULL,
    power_group bigint NOT NULL,
    username text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX challenges_by_age ON challenges (track_id, power_group, id);
-- The slots in a table of their own: its key is the only index a pick can
-- use, so the planner takes it even before the tables have statistics
-- (beside challenges_by_age it would scan the group).
CREATE TABLE challenge_slots (
    track_id text NOT NULL,
    power_group bigint NOT NULL,
    slot bigint NOT NULL,
    id bigint NOT NULL UNIQUE REFERENCES challenges ON DELETE CASCADE,
    PRIMARY KEY (track_id, power_group, slot)
);
-- Only the gzip form: writing a race's plain body too took three quarters
-- of a save, and clients nearly all accept gzip; the others' downloads are
-- inflated on the way out. Out of line and as they are, since they would not
-- shrink again.
CREATE TABLE gzip_bodies (
    id bigint PRIMARY KEY REFERENCES challenges ON DELETE CASCADE,
    bytes bytea NOT NULL
);
ALTER TABLE gzip_bodies ALTER COLUMN bytes SET STORAGE EXTERNAL;
)sql"};
constexpr int schemaVersion = std::size(migrations);

// Servers starting at once on a fresh database migrate one after another.
constexpr const char* lockSchema = "SELECT pg_advisory_xact_lock(7480113016)";
constexpr const char* schemaTable =
    "CREATE TABLE IF NOT EXISTS challenge_schema (version integer NOT NULL)";

// Every statement, prepared on each connection. Parameters and results travel
// in binary, so bodies are never escaped; the casts fix each parameter's type.
const std::pair<const char*, const char*> statements[] = {
    {"next_ids", "SELECT nextval('challenge_ids') FROM generate_series(1, $1::bigint)"},
    // Creates the group at 0 or takes its row as it is; either way the row
    // stays locked until the transaction ends.
    {"lock_group",
     "INSERT INTO challenge_groups (track_id, power_group, challenge_count) "
     "VALUES ($1::text, $2::bigint, 0) ON CONFLICT (track_id, power_group) "
     "DO UPDATE SET challenge_count = challenge_groups.challenge_count RETURNING challenge_count"},
    {"free_oldest_slot",
     "DELETE FROM challenge_slots WHERE id = (SELECT id FROM challenges WHERE track_id = $1::text "
     "AND power_group = $2::bigint ORDER BY id LIMIT 1) RETURNING id, slot"},
    // Its bodies go with it.
    {"delete", "DELETE FROM challenges WHERE id = $1::bigint"},
    {"move_slot",
     "UPDATE challenge_slots SET slot = $4::bigint "
     "WHERE track_id = $1::text AND power_group = $2::bigint AND slot = $3::bigint"},
    {"insert",
     "WITH c AS (INSERT INTO challenges (id, track_id, power_group, username) "
     "VALUES ($1::bigint, $2::text, $3::bigint, $5::text)), "
     "s AS (INSERT INTO challenge_slots (track_id, power_group, slot, id) "
     "VALUES ($2::text, $3::bigint, $4::bigint, $1::bigint)) "
     "INSERT INTO gzip_bodies (id, bytes) VALUES ($1::bigint, $6::bytea)"},
    {"set_count",
     "UPDATE challenge_groups SET challenge_count = $3::bigint "
     "WHERE track_id = $1::text AND power_group = $2::bigint"},
    {"count",
     "SELECT challenge_count FROM challenge_groups "
     "WHERE track_id = $1::text AND power_group = $2::bigint"},
    // A draw u in [0, 1) names slot floor(u * count), so the count and the
    // row are read in one statement, from one snapshot, while others prune.
    {"pick",
     "SELECT b.bytes FROM challenge_slots s JOIN gzip_bodies b ON b.id = s.id "
     "WHERE s.track_id = $1::text AND s.power_group = $2::bigint AND s.slot = "
     "(SELECT floor($3::float8 * challenge_count)::bigint FROM challenge_groups "
     "WHERE track_id = $1::text AND power_group = $2::bigint)"},
};

// One statement's answer, its values in binary.
class Result {
  public:
    explicit Result(PGresult* result) : result(result) {}
    ~Result() { PQclear(result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int Rows() const { return PQntuples(result); }
    // A bigint column.
    std::int64_t Integer(int row, int column) const {
        if (PQgetlength(result, row, column) != 8) throw StoreError("expected a bigint");
        std::uint64_t bigEndian;
        std::memcpy(&bigEndian, PQgetvalue(result, row, column), 8);
        return static_cast<std::int64_t>(be64toh(bigEndian));
    }
    std::string Bytes(int row, int column) const {
        return std::string(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    }

  private:
    PGresult* result;
};

// A parameter in PostgreSQL's binary form: integers as big-endian bigint,
// doubles as big-endian float8, text and bytes as they are.
struct Parameter {
    std::uint64_t number;
    std::string_view bytes;
    bool isNumber;
};

template <class Value>
Parameter Encode(const Value& value) {
    if constexpr (std::is_integral_v<Value>)
        return {htobe64(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))), {}, true};
    else if constexpr (std::is_floating_point_v<Value>)
        return {htobe64(std::bit_cast<std::uint64_t>(static_cast<double>(value))), {}, true};
    else
        return {0, std::string_view(value), false};
}

using GroupKey = std::pair<std::string_view, int>;

// libpq's messages end in a line break.
std::string Trimmed(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// The server's warnings go to the log; its notices ("already exists,
// skipping" while the schema is checked) say nothing an operator needs.
void LogWarnings(void*, const PGresult* notice) {
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (!severity || std::strcmp(severity, "WARNING") != 0) return;
    LogEvent("warning", "database: " + Trimmed(PQresultErrorMessage(notice)));
}

}  // namespace

class PostgresChallengeStore::Connection {
  public:
    explicit Connection(const std::string& uri) {
        const char* keywords[] = {"dbname", "fallback_application_name", nullptr};
        const char* values[] = {uri.c_str(), "gravcart-server", nullptr};
        db = PQconnectdbParams(keywords, values, 1);
        if (!db || PQstatus(db) != CONNECTION_OK) {
            std::string message = db ? PQerrorMessage(db) : "out of memory";
            PQfinish(db);
            throw StoreError("cannot connect to " + LoggableDatabase(uri) + ": " +
                             Trimmed(message));
        }
        PQsetNoticeReceiver(db, LogWarnings, nullptr);
    }
    ~Connection() { PQfinish(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Once the schema exists. Every statement is a few key look-ups whose
    // plan does not depend on the values, so it is planned once, not at
    // each run (PostgreSQL may otherwise keep planning a pick afresh, which
    // costs more than running it).
    void PrepareStatements() {
        Execute("SET plan_cache_mode = force_generic_plan");
        for (const auto& [name, sql] : statements) Check(PQprepare(db, name, sql, 0, nullptr));
    }

    // Runs SQL without parameters (several statements may follow each other).
    Result Execute(const char* sql) { return Check(PQexec(db, sql)); }

    // Runs a prepared statement with the values as $1, $2...
    template <class... Values>
    Result Run(const char* name, const Values&... values) {
        constexpr std::size_t count = sizeof...(Values);
        std::array<Parameter, count> parameters{Encode(values)...};
        std::array<const char*, count + 1> data{};
        std::array<int, count + 1> lengths{}, formats{};
        for (std::size_t i = 0; i < count; ++i) {
            const Parameter& p = parameters[i];
            data[i] = p.isNumber ? reinterpret_cast<const char*>(&p.number) : p.bytes.data();
            lengths[i] = p.isNumber ? 8 : static_cast<int>(p.bytes.size());
            formats[i] = 1;
        }
        return Check(PQexecPrepared(db, name, static_cast<int>(count), data.data(), lengths.data(),
                                    formats.data(), 1));
    }

    void Commit() {
        PGresult* result = PQexec(db, "COMMIT");
        // A transaction that failed on the server answers COMMIT with ROLLBACK.
        bool committed = PQresultStatus(result) == PGRES_COMMAND_OK &&
                         std::strcmp(PQcmdStatus(result), "COMMIT") == 0;
        PQclear(result);
        if (!committed) throw StoreError("commit failed: " + Trimmed(PQerrorMessage(db)));
    }

    // After a failure: ends the transaction if the connection still can.
    void RollBack() {
        if (PQtransactionStatus(db) == PQTRANS_INTRANS ||
            PQtransactionStatus(db) == PQTRANS_INERROR)
            PQclear(PQexec(db, "ROLLBACK"));
    }

    // Whether the next operation may have this connection: connected, no
    // transaction left open.
    bool Reusable() const {
        return PQstatus(db) == CONNECTION_OK && PQtransactionStatus(db) == PQTRANS_IDLE;
    }
    bool Connected() const { return PQstatus(db) == CONNECTION_OK; }

  private:
    Result Check(PGresult* result) {
        ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(result);
        std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(db);
        PQclear(result);
        throw StoreError(Trimmed(message));
    }

    PGconn* db = nullptr;
};

// A connection borrowed from the pool for one operation. A broken one, or
// one a failure left inside a transaction, is closed instead of returned.
class PostgresChallengeStore::Lease {
  public:
    explicit Lease(PostgresChallengeStore& store) : store(store) {
        {
            std::lock_guard lock(store.poolMutex);
            if (!store.idleConnections.empty()) {
                connection = std::move(store.idleConnections.back());
                store.idleConnections.pop_back();
            }
        }
        pooled = connection != nullptr;
        if (!connection) Open();
    }
    ~Lease() {
        if (!connection->Reusable()) return;
        std::lock_guard lock(store.poolMutex);
        store.idleConnections.push_back(std::move(connection));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() { return connection.get(); }

    // Runs the operation; when a pooled connection turns out to have been
    // closed by the database meanwhile (a restart, an idle time-out), runs it
    // once more on a new connection. Only for what may run twice.
    template <class Operation>
    auto Retrying(Operation operation) {
        try {
            return operation(*connection);
        } catch (const StoreError&) {
            if (!pooled || connection->Connected()) throw;
        }
        pooled = false;
        Open();
        return operation(*connection);
    }

  private:
    void Open() {
        connection = std::make_unique<Connection>(store.uri);
        connection->PrepareStatements();
    }

    PostgresChallengeStore& store;
    std::unique_ptr<Connection> connection;
    bool pooled = false;
};

PostgresChallengeStore::PostgresChallengeStore(std::string uri_, std::int64_t keepPerGroup)
    : uri(std::move(uri_)), keepPerGroup(keepPerGroup) {
    auto connection = std::make_unique<Connection>(uri);
    connection->Execute("BEGIN");
    connection->Execute(lockSchema);
    connection->Execute(schemaTable);
    Result found = connection->Execute("SELECT coalesce(max(version), 0) FROM challenge_schema");
    int version = std::stoi(found.Bytes(0, 0));
    if (version > schemaVersion)
        throw StoreError("the database's schema is version " + std::to_string(version) +
                         ", newer than this server's " + std::to_string(schemaVersion) +
                         ": run a newer gravcart-server");
    for (int next = version; next < schemaVersion; ++next) connection->Execute(migrations[next]);
    if (version < schemaVersion) {
        connection->Execute("DELETE FROM challenge_schema");
        connection->Execute(
            ("INSERT INTO challenge_schema VALUES (" + std::to_string(schemaVersion) + ")")
                .c_str());
    }
    connection->Commit();
    connection->PrepareStatements();
    idleConnections.push_back(std::move(connection));
}

PostgresChallengeStore::~PostgresChallengeStore() = default;

int PostgresChallengeStore::SchemaVersion() { return schemaVersion; }

std::vector<std::int64_t> PostgresChallengeStore::SaveAll(
    std::span<const PreparedChallenge> challenges) {
    std::vector<std::int64_t> ids;
    if (challenges.empty()) return ids;
    Lease db(*this);
    db.Retrying([](Connection& connection) { connection.Execute("BEGIN"); });
    try {
        // Each group's count, its row locked in the map's order, the same for
        // every server, so two saves never wait for each other in a circle.
        std::map<GroupKey, std::int64_t> counts;
        for (const PreparedChallenge& challenge : challenges)
            counts.emplace(GroupKey{challenge.trackId, challenge.vehiclePowerGroup}, 0);
        for (auto& [group, count] : counts)
            count = db->Run("lock_group", group.first, group.second).Integer(0, 0);

        Result fresh = db->Run("next_ids", challenges.size());
        for (std::size_t i = 0; i < challenges.size(); ++i) {
            const PreparedChallenge& challenge = challenges[i];
            std::int64_t id = fresh.Integer(static_cast<int>(i), 0);
            std::int64_t& count = counts[{challenge.trackId, challenge.vehiclePowerGroup}];
            // The oldest goes and the group's last challenge takes its slot, so
            // slots stay 0 to count - 1 and a pick stays uniform.
            for (; keepPerGroup > 0 && count >= keepPerGroup; --count) {
                Result oldest =
                    db->Run("free_oldest_slot", challenge.trackId, challenge.vehiclePowerGroup);
                if (oldest.Rows() != 1)
                    throw StoreError("challenge_groups counts challenges that are missing");
                db->Run("delete", oldest.Integer(0, 0));
                std::int64_t freed = oldest.Integer(0, 1);
                if (freed != count - 1)
                    db->Run("move_slot", challenge.trackId, challenge.vehiclePowerGroup, count - 1,
                            freed);
            }
            std::string idText = std::to_string(id);
            std::string gzipBody = GzipWithPrefix(idText, challenge.bodyAfterId);
            db->Run("insert", id, challenge.trackId, challenge.vehiclePowerGroup, count,
                    challenge.username, gzipBody);
            ++count;
            ids.push_back(id);
        }
        for (const auto& [group, count] : counts)
            db->Run("set_count", group.first, group.second, count);
        db->Commit();
    } catch (...) {
        db->RollBack();
        throw;
    }
    return ids;
}

std::shared_ptr<const std::string> PostgresChallengeStore::LoadRandom(std::string_view trackId,
                                                                      int vehiclePowerGroup,
                                                                      BodyEncoding encoding) {
    thread_local std::mt19937_64 random(
        std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count());
    // 53 random bits: exactly representable, and below 1.
    double draw = static_cast<double>(random() >> 11) * 0x1.0p-53;
    Lease db(*this);
    std::optional<std::string> gzipBody =
        db.Retrying([&](Connection& connection) -> std::optional<std::string> {
            Result picked = connection.Run("pick", trackId, vehiclePowerGroup, draw);
            if (picked.Rows() == 0) return std::nullopt;
            return picked.Bytes(0, 0);
        });
    if (!gzipBody) return nullptr;
    if (encoding == BodyEncoding::Gzip)
        return std::make_shared<const std::string>(std::move(*gzipBody));
    std::optional<std::string> body = GzipDecompress(*gzipBody);
    if (!body) throw StoreError("a stored body is not gzip");
    return std::make_shared<const std::string>(std::move(*body));
}

std::int64_t PostgresChallengeStore::Count(std::string_view trackId, int vehiclePowerGroup) {
    Lease db(*this);
    return db.Retrying([&](Connection& connection) {
        Result count = connection.Run("count", trackId, vehiclePowerGroup);
        return count.Rows() == 0 ? std::int64_t{0} : count.Integer(0, 0);
    });
}

}  // namespace server
