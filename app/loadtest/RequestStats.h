#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "challenge/FakeNetworking.h"

namespace loadtest {

// Counts and latencies of the virtual players' requests, per kind, for the
// last second and for the whole run.
class RequestStats {
  public:
    void Add(const Controller::FakeRequestEnd& end);

    // "load 120/s err 0 none 3 p50 1.2ms p99 4.0ms | save ...": the requests
    // ended since the last call, over `seconds` of wall time. Starts a new second.
    std::string SecondLine(double seconds);
    // The same for the whole run, with totals and the slowest request.
    std::string Summary(double seconds) const;
    // Requests that failed: no answer, or any error status but a load's 404
    // (no challenge for that track yet, which the game takes in its stride).
    size_t Errors() const;

  private:
    struct Window {
        size_t requests = 0, errors = 0, none = 0;
        std::vector<double> latencies;         // wall s
        std::map<long, size_t> errorStatuses;  // 0: no answer
    };
    struct Kind {
        Window second, run;
    };
    static std::string Describe(const char* name, const Window& window, double seconds,
                                bool withTotals);
    Kind load_, save_;
};

// The same, shared by the threads that run engines.
class SharedRequestStats {
  public:
    void Add(const Controller::FakeRequestEnd& end) {
        std::lock_guard lock(mutex_);
        stats_.Add(end);
    }
    std::string SecondLine(double seconds) {
        std::lock_guard lock(mutex_);
        return stats_.SecondLine(seconds);
    }
    std::string Summary(double seconds) {
        std::lock_guard lock(mutex_);
        return stats_.Summary(seconds);
    }
    size_t Errors() {
        std::lock_guard lock(mutex_);
        return stats_.Errors();
    }

  private:
    std::mutex mutex_;
    RequestStats stats_;
};

}  // namespace loadtest
