#include <gtest/gtest.h>

#include "tests/app/DriverProcess.h"
#include "tests/server/ServerProcess.h"

namespace {

// The game's challenge client through the driver, against a real server.
class NetworkingThroughTheDriver : public ::testing::Test {
protected:
    server_test::ServerProcess server;
    DriverProcess driver{{}, server.BaseUrl()};

    void SetUp() override { driver.Ok("advance 1"); }
    nlohmann::json State() { return driver.Ok("networking"); }
};

TEST_F(NetworkingThroughTheDriver, StatusCheckFindsTheServerUp) {
    auto before = State();
    EXPECT_EQ(before["isServerUp"], false);
    EXPECT_TRUE(before["challenge"].is_null());
    driver.Ok("server-status");
    EXPECT_EQ(State()["isCheckingServer"], true);
    driver.Ok("wait-http 10");
    auto after = State();
    EXPECT_EQ(after["isCheckingServer"], false);
    EXPECT_EQ(after["isServerUp"], true);
}

TEST_F(NetworkingThroughTheDriver, LoadOfATrackWithNoChallengesEndsWithNone) {
    driver.Ok("load-challenge ICE1 1");
    EXPECT_EQ(State()["isLoaded"], false);
    auto waited = driver.Ok("wait-http 10");
    EXPECT_EQ(waited["inFlight"], 0);
    auto state = State();
    EXPECT_EQ(state["isLoaded"], true);
    EXPECT_TRUE(state["challenge"].is_null());
}

TEST(NetworkingWithoutServer, AStatusCheckAgainstNothingLeavesTheServerDown) {
    DriverProcess driver{{}, "http://127.0.0.1:1"};
    driver.Ok("advance 1");
    driver.Ok("server-status");
    driver.Ok("wait-http 10");
    auto state = driver.Ok("networking");
    EXPECT_EQ(state["isCheckingServer"], false);
    EXPECT_EQ(state["isServerUp"], false);
    EXPECT_EQ(driver.Send("load-challenge ICE1")["ok"], false);
}

}  // namespace
