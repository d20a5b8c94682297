#pragma once

#include <chrono>
#include <functional>

#include "engine/net/HttpClient.h"
#include "tests/support/EngineFixture.h"

// The engine fixture with its HTTP client, stepped until the network has
// answered: frames run as fast as the machine allows, and between frames
// the fixture waits for socket activity rather than spinning.
class NetFixture : public EngineFixture {
  protected:
    engine::HttpClient& http = engine.GetSubsystem<engine::HttpClient>();

    // Runs frames until `done` holds; false if it still does not after
    // `limit` of wall time (a hung test fails instead of hanging).
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.WaitForActivity(std::chrono::milliseconds(5));
            Frames(1);
        }
        return true;
    }

    engine::HttpResponse Await(const engine::HttpRequest& request) {
        EXPECT_TRUE(RunUntil([&] { return request.IsDone(); })) << "request never completed";
        return request.response();
    }
};
