#include <gtest/gtest.h>

#include "server/StoreChoice.h"

namespace server {
namespace {

TEST(StoreChoice, TakesOnlyPostgresUrisForPostgreSQL) {
    EXPECT_TRUE(IsPostgresUri("postgresql://db.example/gravcart"));
    EXPECT_TRUE(IsPostgresUri("postgres:///gravcart?host=/run/postgresql"));
    EXPECT_FALSE(IsPostgresUri("gravcart-challenges.db"));
    EXPECT_FALSE(IsPostgresUri("/var/lib/gravcart/postgresql://x.db"));
    EXPECT_FALSE(IsPostgresUri("host=db.example dbname=gravcart"));
}

TEST(StoreChoice, LogsADatabaseWithoutItsPassword) {
    struct Case {
        const char* given;
        const char* logged;
    };
    const Case cases[] = {
        {"postgresql://racer:s3cret@db.example:5432/gravcart",
         "postgresql://racer@db.example:5432/gravcart"},
        {"postgresql://racer:s3cret@db.example", "postgresql://racer@db.example"},
        {"postgres://racer@db.example/gravcart?sslmode=require",
         "postgres://racer@db.example/gravcart?sslmode=require"},
        {"postgresql:///gravcart?host=/run/postgresql&password=s3cret&user=racer",
         "postgresql:///gravcart?host=/run/postgresql&user=racer"},
        {"postgresql://racer:s3cret@/gravcart?password=s3cret", "postgresql://racer@/gravcart"},
        {"/var/lib/gravcart/challenges.db", "/var/lib/gravcart/challenges.db"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoggableDatabase(c.given), c.logged) << c.given;
}

}  // namespace
}  // namespace server
