// The browser's ClipBaker: a page has one thread, so clips are made on it,
// in TakeFinished once a frame, for a few milliseconds a frame (always at
// least one clip, so the queue empties however slow the machine).
#include <algorithm>
#include <chrono>
#include <deque>

#include "engine/window/ClipBaker.h"

namespace engine {

namespace {
// Time a frame gives to making clips; a music loop alone takes longer.
constexpr std::chrono::milliseconds kFrameBudget{4};
}  // namespace

struct ClipBaker::Queue {
    const ClipProvider provider;
    std::deque<std::string> waiting;
};

ClipBaker::ClipBaker(ClipProvider provider)
    : queue_(std::make_unique<Queue>(Queue{std::move(provider), {}})) {}

ClipBaker::~ClipBaker() = default;

void ClipBaker::Request(const std::string& name) { queue_->waiting.push_back(name); }

std::vector<ClipBaker::Result> ClipBaker::TakeFinished() {
    std::vector<Result> done;
    const auto started = std::chrono::steady_clock::now();
    while (!queue_->waiting.empty() &&
           (done.empty() || std::chrono::steady_clock::now() - started < kFrameBudget)) {
        std::string name = std::move(queue_->waiting.front());
        queue_->waiting.pop_front();
        std::optional<ClipSamples> clip = queue_->provider(name);
        done.emplace_back(std::move(name), std::move(clip));
    }
    return done;
}

std::optional<ClipSamples> ClipBaker::TakeNow(const std::string& name) {
    auto& waiting = queue_->waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), name), waiting.end());
    return queue_->provider(name);
}

}  // namespace engine
