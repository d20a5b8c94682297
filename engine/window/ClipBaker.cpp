/*
 * Runs the clip provider on one worker thread and hands its results back to the caller. A
 * requested name moves from waiting to current to finished, and the worker makes these moves under
 * the mutex, so until it is taken the name can be found in one of the three. TakeFinished empties
 * finished without waiting for the worker, while TakeNow pulls a single clip out early.
 */
#include "engine/window/ClipBaker.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

struct ClipBaker::Queue {
    explicit Queue(ClipProvider p) : provider(std::move(p)), worker([this] { Run(); }) {}

    ~Queue() {
        {
            // Set under the lock so that the worker cannot miss it between testing its condition
            // and falling asleep. The join then waits out a clip in progress; names still waiting
            // are dropped.
            std::lock_guard lock(mutex);
            isStopping = true;
        }
        changed.notify_all();
        worker.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return isStopping || !waiting.empty(); });
            if (isStopping) return;
            current = waiting.front();
            waiting.pop_front();
            // The provider runs unlocked, so Request and TakeFinished do not stall behind a long
            // clip.
            lock.unlock();
            std::optional<ClipSamples> clip = provider(current);
            lock.lock();
            finished[current] = std::move(clip);
            current.clear();
            changed.notify_all();
        }
    }

    const ClipProvider provider;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    std::string current;  // being made by the worker
    std::map<std::string, std::optional<ClipSamples>> finished;
    bool isStopping = false;
    std::thread worker;  // last: starts once everything above exists
};

ClipBaker::ClipBaker(ClipProvider provider)
    : queue_(std::make_unique<Queue>(std::move(provider))) {}

ClipBaker::~ClipBaker() = default;

void ClipBaker::Request(const std::string& name) {
    {
        std::lock_guard lock(queue_->mutex);
        queue_->waiting.push_back(name);
    }
    queue_->changed.notify_all();
}

std::vector<ClipBaker::Result> ClipBaker::TakeFinished() {
    std::vector<Result> done;
    std::lock_guard lock(queue_->mutex);
    for (auto& [name, clip] : queue_->finished) done.emplace_back(name, std::move(clip));
    queue_->finished.clear();
    return done;
}

std::optional<ClipSamples> ClipBaker::TakeNow(const std::string& name) {
    Queue& q = *queue_;
    std::unique_lock lock(q.mutex);
    if (auto queued = std::find(q.waiting.begin(), q.waiting.end(), name);
        queued != q.waiting.end()) {
        // Off the queue, so the worker does not make this entry too; the provider may now run on
        // both threads at once.
        q.waiting.erase(queued);
        lock.unlock();
        return q.provider(name);
    }
    q.changed.wait(lock, [&] { return q.current != name; });
    auto it = q.finished.find(name);
    if (it == q.finished.end()) {
        lock.unlock();
        return q.provider(name);  // never requested, or already taken
    }
    // Extracting the entry keeps a later TakeFinished from returning an emptied clip.
    return std::move(q.finished.extract(it).mapped());
}

}  // namespace engine
