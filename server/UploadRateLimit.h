#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

// How fast one address may upload: a bucket of `burst` uploads that refills
// at `perMinute`, so a player uploading after each race never notices while
// one client posting as fast as it can is held to the rate. Safe from any
// thread.
class UploadRateLimit {
  public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0 lets every upload through.
    UploadRateLimit(int perMinute, int burst) : perMinute(perMinute), burst(burst) {}

    // Takes one upload from the address's bucket: 0 when it may upload now,
    // otherwise the whole seconds (at least 1) until it may, for Retry-After.
    int Take(std::string_view address, Clock::time_point now);

  private:
    struct Bucket {
        double uploads;
        Clock::time_point filled;
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;

    // Buckets kept before full ones (which hold nothing worth keeping) are dropped.
    static constexpr std::size_t pruneAbove = 4096;

    const int perMinute;
    const int burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace server
