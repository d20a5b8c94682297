#include "engine/window/ClipBaker.h"

#include <algorithm>

namespace engine {

ClipBaker::ClipBaker(ClipProvider provider)
    : provider_(std::move(provider)), worker_([this] { Run(); }) {}

ClipBaker::~ClipBaker() {
    {
        std::lock_guard lock(mutex_);
        isStopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ClipBaker::Request(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(name);
    }
    changed_.notify_all();
}

std::vector<ClipBaker::Result> ClipBaker::TakeFinished() {
    std::vector<Result> done;
    std::lock_guard lock(mutex_);
    for (auto& [name, clip] : finished_) done.emplace_back(name, std::move(clip));
    finished_.clear();
    return done;
}

std::optional<ClipSamples> ClipBaker::TakeNow(const std::string& name) {
    std::unique_lock lock(mutex_);
    if (auto queued = std::find(queue_.begin(), queue_.end(), name); queued != queue_.end()) {
        queue_.erase(queued);
        lock.unlock();
        return provider_(name);
    }
    changed_.wait(lock, [&] { return current_ != name; });
    auto it = finished_.find(name);
    if (it == finished_.end()) {
        lock.unlock();
        return provider_(name);  // never requested, or already taken
    }
    return std::move(finished_.extract(it).mapped());
}

void ClipBaker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return isStopping_ || !queue_.empty(); });
        if (isStopping_) return;
        current_ = queue_.front();
        queue_.pop_front();
        lock.unlock();
        std::optional<ClipSamples> clip = provider_(current_);
        lock.lock();
        finished_[current_] = std::move(clip);
        current_.clear();
        changed_.notify_all();
    }
}

}  // namespace engine
