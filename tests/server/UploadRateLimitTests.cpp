#include <gtest/gtest.h>

#include "server/UploadRateLimit.h"

namespace server {
namespace {

using std::chrono::milliseconds;

TEST(UploadRateLimit, LetsABurstThroughThenHoldsEachAddressToItsOwnRate) {
    UploadRateLimit limit(60, 3);  // one a second after three at once
    auto start = UploadRateLimit::Clock::time_point{} + std::chrono::hours(1);
    const struct {
        const char* address;
        int afterMs;
        int wait;  // 0: allowed
    } steps[] = {
        {"10.0.0.1", 0, 0},    {"10.0.0.1", 0, 0},    {"10.0.0.1", 0, 0},    {"10.0.0.1", 0, 1},
        {"10.0.0.2", 0, 0},  // another address has its own bucket
        {"10.0.0.1", 500, 1},  {"10.0.0.1", 1000, 0}, {"10.0.0.1", 1000, 1}, {"10.0.0.1", 4000, 0},
        {"10.0.0.1", 4000, 0}, {"10.0.0.1", 4000, 0}, {"10.0.0.1", 4000, 1},
    };
    for (const auto& step : steps)
        EXPECT_EQ(limit.Take(step.address, start + milliseconds(step.afterMs)), step.wait)
            << step.address << " at " << step.afterMs << " ms";
}

TEST(UploadRateLimit, LetsEverythingThroughWhenOff) {
    UploadRateLimit limit(0, 1);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(limit.Take("10.0.0.1", UploadRateLimit::Clock::now()), 0);
}

}  // namespace
}  // namespace server
