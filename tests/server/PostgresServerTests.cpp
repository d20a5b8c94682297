// Several gravcart-server processes on one PostgreSQL database, as behind a
// load balancer: whichever takes an upload, every one of them serves it.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/PostgresTestSchema.h"
#include "tests/server/ServerProcess.h"

namespace server_test {
namespace {

// The track goes into the query unescaped, so callers pass plain letters and digits.
HttpResult Load(const ServerProcess& server, const std::string& track, int group) {
    return Get(server.BaseUrl() + "/LoadChallenge.php?TrackID=" + track +
               "&VehiclePowerGroup=" + std::to_string(group));
}

HttpResult Save(const ServerProcess& server, const ChallengeFormSettings& settings) {
    return PostForm(server.BaseUrl() + "/SaveChallenge.php",
                    EncodeForm(MakeChallengeFields(settings)));
}

// The download starts with the challenge id. Without a '~' find gives npos, and substr then
// returns the whole body, so an error text comes back unshortened and shows up in a failed
// comparison.
std::string IdOf(const std::string& download) { return download.substr(0, download.find('~')); }

// Member order matters: schema is built first, so its URI exists when the servers start, and
// destroyed last, so the schema is dropped after both processes have been killed.
class PostgreSQLServers : public ::testing::Test {
  protected:
    PostgresTestSchema schema;
    // Every upload comes from one address here: no rate limit.
    ServerProcess first{
        {.database = schema.Uri(), .extraArguments = {"--uploads-per-minute", "0"}}};
    ServerProcess second{
        {.database = schema.Uri(), .extraArguments = {"--uploads-per-minute", "0"}}};
};

TEST_F(PostgreSQLServers, ServeWhatEitherOfThemTookInByteForByte) {
    HttpResult viaFirst = Save(first, {.trackId = "SAND2", .vehiclePowerGroup = 6});
    HttpResult viaSecond = Save(second, {.trackId = "RING1", .vehiclePowerGroup = 1});
    ASSERT_EQ(viaFirst.status, 200) << viaFirst.body;
    ASSERT_EQ(viaSecond.status, 200) << viaSecond.body;
    EXPECT_NE(viaFirst.body, viaSecond.body);

    HttpResult fromSecond = Load(second, "SAND2", 6);
    HttpResult fromFirst = Load(first, "RING1", 1);
    ASSERT_EQ(fromSecond.status, 200);
    ASSERT_EQ(fromFirst.status, 200);
    EXPECT_EQ(IdOf(fromSecond.body), viaFirst.body);
    EXPECT_EQ(IdOf(fromFirst.body), viaSecond.body);
    // The server that took the upload must also give the same bytes as the one that only read it
    // from the database.
    EXPECT_EQ(Load(first, "SAND2", 6).body, fromSecond.body);
}

// Two servers with two clients each, sending 12 / 2 = 6 uploads per client, make 24 = 2 *
// uploadsEach uploads.
TEST_F(PostgreSQLServers, GiveUploadsArrivingAtBothAtOnceDistinctIds) {
    constexpr int uploadsEach = 12;
    std::vector<std::thread> clients;
    std::mutex idsMutex;
    std::set<std::string> ids;
    for (const ServerProcess* server : {&first, &second}) {
        for (int client = 0; client < 2; ++client) {
            // server and client are captured by value because they change while earlier threads
            // still run; everything else outlives the threads, which are joined below.
            clients.emplace_back([&, server, client] {
                for (int i = 0; i < uploadsEach / 2; ++i) {
                    // Seeds repeat on purpose of the count: client 0 with i = 1 and client 1 with
                    // i = 0 both send seed 1, to each server, so equal uploads must still get ids
                    // of their own.
                    HttpResult saved =
                        Save(*server, {.samples = 350, .seed = static_cast<unsigned>(client + i)});
                    EXPECT_EQ(saved.status, 200) << saved.body;
                    // Locked after the request, not around it, so that the uploads can overlap.
                    std::lock_guard lock(idsMutex);
                    ids.insert(saved.body);
                }
            });
        }
    }
    for (auto& client : clients) client.join();
    // The set drops duplicates, so 24 entries mean 24 different replies; the row count then shows
    // that each upload was also stored.
    EXPECT_EQ(ids.size(), 2u * uploadsEach);
    EXPECT_EQ(schema.Query("SELECT count(*) FROM challenges"), std::to_string(2 * uploadsEach));
}

TEST(PostgreSQLServer, LogsItsDatabaseWithoutThePassword) {
    PostgresTestSchema schema;
    ServerProcess server({.database = schema.UriWithPassword("s3cret-word")});
    // Checked before the search for the password, which would also succeed on a log that says
    // nothing about the database.
    ASSERT_TRUE(server.WaitForLog("with database postgresql://gravcart@/postgres?"))
        << server.Log();
    EXPECT_EQ(server.Log().find("s3cret-word"), std::string::npos) << server.Log();
}

// The constructor throws once the process has exited, so there is no object to ask for its log;
// the exception's text carries the log instead.
TEST(PostgreSQLServer, ExitsWithOneAndSaysWhyWhenTheDatabaseCannotBeReached) {
    try {
        ServerProcess server(
            {.database = "postgresql://gravcart:s3cret-word@/postgres?host=/nonexistent-folder"});
        FAIL() << "the server started without its database";
    } catch (const std::runtime_error& error) {
        std::string log = error.what();
        EXPECT_NE(log.find("cannot serve: cannot connect to postgresql://gravcart@/postgres"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("s3cret-word"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace server_test
