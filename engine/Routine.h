#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Engine;

// What a timed sequence is waiting for, and which of its frames to resume.
// One state serves a sequence and every sequence it awaits in turn.
struct RoutineState {
    enum class Wait { None, Seconds, Frame, Condition };

    Engine* engine = nullptr;
    std::coroutine_handle<> root;     // owned: destroyed when the sequence ends
    std::coroutine_handle<> current;  // innermost frame, resumed next
    Wait wait = Wait::None;
    double wakeTime = 0;              // game time, for Wait::Seconds
    uint64_t wakeFrame = 0;           // frame count, for Wait::Frame
    std::function<bool()> condition;  // for Wait::Condition
    bool running = false;
    bool finished = false;
    bool stopped = false;

    bool IsDue() const;
    void Resume();
    void DestroyFrames();
};

// The result type of a timed sequence (a C++20 coroutine). A sequence does
// nothing until a component starts it (Component::StartRoutine) or another
// sequence awaits it (`co_await Child()`, which resumes here when it ends).
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Gives up ownership of the frame (the starter keeps it in a state).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Waits this many seconds of game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame's sequence phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until `condition` holds; it is checked once a frame.
// Keep it in a named variable (`WaitUntil ready{...}; co_await ready;`):
// g++ 12 can destroy a temporary awaiter twice when its condition captures
// `this`, which frees the condition twice.
class WaitUntil {
  public:
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() const { return condition_(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

  private:
    std::function<bool()> condition_;
};

// A started sequence, as its starter sees it. Stopping a sequence that has
// already ended does nothing.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    void Stop();
    bool IsRunning() const;

  private:
    std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
