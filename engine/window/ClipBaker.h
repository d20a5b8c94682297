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

#include "engine/audio/clips/ClipSynth.h"

namespace engine {

// Synthesises clips on a thread of its own as soon as a source with them
// appears, so that they are ready when they first play and no frame stalls
// for a music loop. Only samples cross threads; OpenAL stays on the main one.
class ClipBaker {
  public:
    using Result = std::pair<std::string, std::optional<SynthesizedClip>>;

    ClipBaker();
    ~ClipBaker();
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;

    // Queues the clip; the caller asks once per name.
    void Request(const std::string& name);
    // Clips finished since the last call.
    std::vector<Result> TakeFinished();
    // The clip now: made on the calling thread if it is still waiting its
    // turn, waited for if it is being made.
    std::optional<SynthesizedClip> TakeNow(const std::string& name);

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::string current_;  // being made by the worker
    std::map<std::string, std::optional<SynthesizedClip>> finished_;
    bool isStopping_ = false;
    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace engine
