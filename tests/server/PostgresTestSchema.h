#pragma once

#include <string>

namespace server_test {

// A schema of its own for one test, in the PostgreSQL that ctest starts for
// the test run (scripts/temp-postgres.sh as a fixture, its URI in the file
// named by GRAVCART_TEST_POSTGRES_URI_FILE); dropped with everything in it
// when the test is done. Tests running at once each see only their own.
class PostgresTestSchema {
  public:
    // Throws, saying why, when the run has no PostgreSQL.
    PostgresTestSchema();
    ~PostgresTestSchema();
    PostgresTestSchema(const PostgresTestSchema&) = delete;
    PostgresTestSchema& operator=(const PostgresTestSchema&) = delete;

    // A libpq URI whose connections work in this schema, as --db takes it.
    const std::string& Uri() const { return uri; }
    // The server's URI with a user and password in it (the test server
    // trusts every local connection, so any password is let in).
    std::string UriWithPassword(const std::string& password) const;
    // Ends every connection opened with Uri(), as a database restart would.
    void CloseConnections() const;
    // Runs SQL in the schema; the first value of its first row, or "".
    std::string Query(const std::string& sql) const;

  private:
    std::string serverUri;
    std::string name;
    std::string uri;
};

}  // namespace server_test
