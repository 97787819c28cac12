// Timed routines on C++20 coroutines.
//
//   Routine Cooker::Cook() {
//     co_await WaitForSeconds(cookTime);   // game time
//     co_await NextFrame{};                // the next frame's routine step
//     co_await WaitUntil([this] { return ready; });
//     co_await Other();                    // runs Other to its end, then goes on
//   }
//   StartCoroutine("Cook", Cook());
//
// A routine is lazy until started; StartCoroutine runs it at once up to its
// first await. The scheduler resumes waiting routines once per frame (step 6 of
// the frame) in the order they were started, and resumes WaitForFixedUpdate
// waiters after each physics step. A wait always ends in a later frame than
// the one it began in. A routine stops when its owner is destroyed or
// deactivated, or by StopCoroutine; its frame is then destroyed, never resumed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace bistro {

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

struct RoutineWait {
  enum class Kind { None, Seconds, Realtime, NextFrame, FixedUpdate, Until } kind = Kind::None;
  double due = 0;
  int frame = 0;            // the frame in which the wait began
  uint64_t fixedStep = 0;   // the physics step count when the wait began
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };
  struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
  };
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitForFixedUpdate);
    WaitAwaiter await_transform(WaitUntil w);
    ChildAwaiter await_transform(Routine&& child) { return {child.handle_}; }
    ChildAwaiter await_transform(Routine& child) { return {child.handle_}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Runs the routines of one world.
class RoutineScheduler {
 public:
  ~RoutineScheduler();

  // Starts `routine` for `owner` and runs it up to its first await.
  void Start(ObjectId owner, const std::string& name, Routine routine);
  void Stop(ObjectId owner, const std::string& name);
  void StopAll(ObjectId owner);
  void StopEverything();

  void Tick();             // once per frame
  void AfterFixedStep();   // after each physics step
  int RunningCount() const;
  bool IsRunning(ObjectId owner, const std::string& name) const;
  uint64_t fixedSteps() const { return fixedSteps_; }

  // The scheduler whose routine is resuming now (awaitables register with it).
  static RoutineScheduler* Current() { return current_; }

 private:
  friend struct Routine::WaitAwaiter;
  struct Entry {
    ObjectId owner;
    std::string name;
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };
  void Resume(Entry& e);
  void Finish(Entry& e);
  bool Ready(const Entry& e) const;
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* running_ = nullptr;
  uint64_t fixedSteps_ = 0;
  static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace bistro
