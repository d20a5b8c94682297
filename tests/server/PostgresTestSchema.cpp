/*
 * Gives a test a PostgreSQL schema of its own by running SQL over short-lived libpq connections.
 * The constructor reads the server's URI from a file, creates a uniquely named schema and derives
 * a second URI that selects it. Work on the schema as a whole goes through the server's URI, while
 * test queries go through the derived one. The destructor drops the schema with its contents.
 */
#include "tests/server/PostgresTestSchema.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace server_test {
namespace {

// A file that cannot be opened, is empty or starts with an empty line ends in the same error, as
// getline fails or yields nothing.
std::string ServerUri() {
    const char* file = std::getenv("GRAVCART_TEST_POSTGRES_URI_FILE");
    if (!file)
        throw std::runtime_error(
            "no PostgreSQL for this test: run it through ctest, whose fixture starts one "
            "(scripts/temp-postgres.sh), or start one and set GRAVCART_TEST_POSTGRES_URI_FILE");
    std::ifstream in(file);
    std::string uri;
    if (!std::getline(in, uri) || uri.empty())
        throw std::runtime_error(std::string("no PostgreSQL URI in ") + file +
                                 ": the fixture did not start PostgreSQL (see its test's output)");
    return uri;
}

std::string WithParameter(const std::string& uri, const std::string& parameter) {
    return uri + (uri.find('?') == std::string::npos ? '?' : '&') + parameter;
}

// Opens and closes a connection per call, so no session state carries over. Messages and values
// are copied into strings before PQclear or PQfinish frees the memory they point to. A failed
// connection needs PQfinish too.
std::string RunSql(const std::string& uri, const std::string& sql) {
    PGconn* db = PQconnectdb(uri.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        std::string message = PQerrorMessage(db);
        PQfinish(db);
        throw std::runtime_error("cannot connect to the test PostgreSQL: " + message);
    }
    PQclear(PQexec(db, "SET client_min_messages = warning"));  // no notices of what a drop took
    PGresult* result = PQexec(db, sql.c_str());
    ExecStatusType status = PQresultStatus(result);
    std::string value;
    // No rows, a command without a result and an SQL NULL all come back as "".
    if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
    std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(db);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error(sql + ": " + message);
    return value;
}

}  // namespace

PostgresTestSchema::PostgresTestSchema() : serverUri(ServerUri()) {
    // The process id separates test processes and the counter separates schemas within one:
    // process 4711 makes test_4711_0, then test_4711_1.
    static std::atomic<int> made{0};
    name = "test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    // Process ids get reused, so a run that was killed may have left a schema of this name.
    RunSql(serverUri, "DROP SCHEMA IF EXISTS " + name + " CASCADE; CREATE SCHEMA " + name);
    // Named as the schema, so a test can find its own connections.
    uri = WithParameter(serverUri, "options=-csearch_path%3D" + name + "&application_name=" + name);
}

PostgresTestSchema::~PostgresTestSchema() {
    try {
        RunSql(serverUri, "DROP SCHEMA " + name + " CASCADE");
    } catch (const std::exception&) {
        // The server is going away with the run; nothing is left to tidy.
    }
}

std::string PostgresTestSchema::UriWithPassword(const std::string& password) const {
    std::size_t query = uri.find('?');
    std::string path = uri.substr(0, query);
    std::string scheme = "postgresql://";
    return scheme + "gravcart:" + password + "@" + path.substr(scheme.size()) + uri.substr(query);
}

// Connects with the server's URI, which lacks this schema's application name, so the query does
// not end its own connection.
void PostgresTestSchema::CloseConnections() const {
    RunSql(serverUri,
           "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
               name + "'");
}

std::string PostgresTestSchema::Query(const std::string& sql) const { return RunSql(uri, sql); }

}  // namespace server_test
