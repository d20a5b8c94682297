/*
 * Keeps a token bucket per address that is topped up only when looked at: Refilled works out the
 * balance from the time passed, and Take stores it with the new time before spending.
 */
#include "server/UploadRateLimit.h"

#include <algorithm>
#include <cmath>

namespace server {

double UploadRateLimit::Refilled(const Bucket& bucket, Clock::time_point now) const {
    double minutes = std::chrono::duration<double>(now - bucket.filled).count() / 60;
    return std::min<double>(burst, bucket.uploads + minutes * perMinute);
}

int UploadRateLimit::Take(std::string_view address, Clock::time_point now) {
    if (perMinute <= 0) return 0;
    std::lock_guard lock(mutex);
    if (buckets.size() > pruneAbove)
        std::erase_if(buckets,
                      [&](const auto& entry) { return Refilled(entry.second, now) >= burst; });
    auto [entry, added] = buckets.try_emplace(std::string(address), Bucket{double(burst), now});
    Bucket& bucket = entry->second;
    bucket.uploads = Refilled(bucket, now);
    bucket.filled = now;
    if (bucket.uploads >= 1) {
        bucket.uploads -= 1;
        return 0;
    }
    // Time until the bucket holds one whole upload: with 0.25 left at 6 a minute, 0.75 * 60 / 6 =
    // 7.5, rounded up to 8 seconds.
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.uploads) * 60 / perMinute)));
}

}  // namespace server
