#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ClipProvider.h"

namespace engine {

// Makes clips through the host's provider as soon as a source with them
// appears, so that they are ready when they first play and no frame stalls
// for a music loop. Natively on a thread of its own (only samples cross
// threads; OpenAL stays on the main one); in the browser, which has no
// thread to spare, on the page's thread a few at a time, in TakeFinished.
class ClipBaker {
  public:
    using Result = std::pair<std::string, std::optional<ClipSamples>>;

    explicit ClipBaker(ClipProvider provider);
    ~ClipBaker();
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;

    // Queues the clip; the caller asks once per name.
    void Request(const std::string& name);
    // Clips finished since the last call (called once a frame).
    std::vector<Result> TakeFinished();
    // The clip now: made on the calling thread if it is still waiting its
    // turn, waited for if it is being made.
    std::optional<ClipSamples> TakeNow(const std::string& name);

  private:
    struct Queue;
    std::unique_ptr<Queue> queue_;
};

}  // namespace engine
