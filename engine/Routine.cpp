/*
 * Runs timed sequences as chains of coroutine frames that share one RoutineState. An awaiter
 * stores its wake condition there and suspends; IsDue tests the condition and Resume continues the
 * innermost frame. Awaiting a child makes it current, and its end passes control back to the
 * parent.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Wake-ups compare game time with a margin below one frame, since sums of
// 1/60 s never land exactly on a whole number of seconds.
constexpr double kTimeEpsilon = 1e-4;
}  // namespace

bool RoutineState::IsDue() const {
    switch (wait) {
        case Wait::None:
            return true;
        case Wait::Seconds:
            // A wait of 0.5 s begun at 2.0 is due from about 2.4999.
            return engine->time().time + kTimeEpsilon >= wakeTime;
        case Wait::Frame:
            return engine->time().frameCount >= wakeFrame;
        case Wait::Condition:
            return condition();
    }
    return true;
}

void RoutineState::Resume() {
    // Cleared before resuming, because the coroutine sets its next wait while it runs.
    wait = Wait::None;
    condition = nullptr;
    running = true;
    current.resume();
    running = false;
    if (stopped || finished) DestroyFrames();
}

void RoutineState::DestroyFrames() {
    // Destroying the root also frees awaited children, whose Routine objects live in their
    // parents' frames. The member is emptied first, so a nested call finds nothing to destroy.
    if (root) std::exchange(root, {}).destroy();
    current = {};
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A child that ends normally continues its parent at once. At the root, or once stopped, the
    // no-op handle returns control to Resume, which destroys the frames.
    if (p.continuation && !p.state->stopped) {
        p.state->current = p.continuation;
        return p.continuation;
    }
    p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to sort the exception by type; neither handler lets it escape.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        Log::Error("timed sequence failed");
    }
    // The sequence ends here; its frames are destroyed by the scheduler.
    if (state) state->stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    child.state->current = handle_;
    // Returning the handle starts the child directly, without nesting another resume() on the
    // stack.
    return handle_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.wait = RoutineState::Wait::Seconds;
    s.wakeTime = s.engine->time().time + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.wait = RoutineState::Wait::Frame;
    s.wakeFrame = s.engine->time().frameCount + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.wait = RoutineState::Wait::Condition;
    s.condition = condition_;
}

void RoutineHandle::Stop() {
    auto s = state_.lock();
    if (!s || s->finished || s->stopped) return;
    s->stopped = true;
    // A sequence may stop itself, and a running frame must not be destroyed; Resume then does it
    // after the next suspension.
    if (!s->running) s->DestroyFrames();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

}  // namespace engine
