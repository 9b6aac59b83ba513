#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace host {

// A script's routine: a C++20 coroutine that waits with
//   co_await host::WaitSeconds{0.5f};   // scaled game time
//   co_await host::NextFrame{};         // resumes after the next frame's onFrame()
//   co_await host::EndOfFrame{};        // resumes after this frame is rendered
// Start it with Behaviour::StartRoutine; it belongs to that behaviour.
class Routine {
 public:
  enum class WaitKind { kNone, kSeconds, kNextFrame, kEndOfFrame };

  struct promise_type {
    WaitKind wait = WaitKind::kNone;
    float seconds = 0;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine to its new owner (the host's routine list).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
template <Routine::WaitKind kKind>
struct WaitAwaiter {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kKind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time.
struct WaitSeconds : detail::WaitAwaiter<Routine::WaitKind::kSeconds> {
  explicit WaitSeconds(float s) { seconds = s; }
};
struct NextFrame : detail::WaitAwaiter<Routine::WaitKind::kNextFrame> {};
struct EndOfFrame : detail::WaitAwaiter<Routine::WaitKind::kEndOfFrame> {};

}  // namespace host
