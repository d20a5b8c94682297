#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/ClipProvider.h"

namespace engine {

// Makes clips through the host's provider on a thread of its own as soon as
// a source with them appears, so that they are ready when they first play
// and no frame stalls for a music loop. Only samples cross threads; OpenAL
// stays on the main one.
class ClipBaker {
  public:
    using Result = std::pair<std::string, std::optional<ClipSamples>>;

    explicit ClipBaker(ClipProvider provider);
    ~ClipBaker();
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;

    // Queues the clip; the caller asks once per name.
    void Request(const std::string& name);
    // Clips finished since the last call.
    std::vector<Result> TakeFinished();
    // The clip now: made on the calling thread if it is still waiting its
    // turn, waited for if it is being made.
    std::optional<ClipSamples> TakeNow(const std::string& name);

  private:
    void Run();

    const ClipProvider provider_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::string current_;  // being made by the worker
    std::map<std::string, std::optional<ClipSamples>> finished_;
    bool isStopping_ = false;
    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace engine
