#pragma once
// Routines: C++20 coroutines that wait for scaled seconds, real seconds, the
// next frame or a condition, resumed by the engine in the frame's timer pass.
//
//   Routine Blink() { co_await WaitForSeconds{0.5f}; ... }
//   behaviour->StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

using RoutineId = uint64_t;

// What a suspended routine waits for. A routine never resumes in the frame
// in which it suspended.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, Condition };
  Kind kind = Kind::NextFrame;
  TimeBase base = TimeBase::Scaled;
  float start = 0;
  float seconds = 0;
  int64_t frame = 0;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled seconds (paused by a time scale of 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {{RoutineWait::Kind::Seconds, TimeBase::Scaled, Time::Now(TimeBase::Scaled), seconds, Time::frameCount(), {}}};
}
// Real seconds.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {{RoutineWait::Kind::Seconds, TimeBase::Realtime, Time::Now(TimeBase::Realtime), seconds, Time::frameCount(), {}}};
}
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, TimeBase::Scaled, 0, 0, Time::frameCount(), {}}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Condition, TimeBase::Scaled, 0, 0, Time::frameCount(), std::move(condition)}};
}

}  // namespace engine
