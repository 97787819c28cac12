/*
 * Keeps the started coroutines in a list and resumes each when its wait is over. Start takes over
 * the frame and runs it; a co_await inside builds a RoutineWait, which WaitAwaiter stores in the
 * entry named by running_, and Tick or AfterFixedStep later tests that wait and resumes the leaf.
 * A finished entry is marked but stays in the list until it is compacted, so loops by index hold
 * while routines start and stop others.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace bistro {

// Control passes straight to the routine that awaited this one. A top routine has no continuation,
// so the no-op handle gives control back to Resume, which finds top.done().
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (h.promise().continuation) return h.promise().continuation;
  return std::noop_coroutine();
}

// A wait begun inside the child records the child's handle as the leaf, so the scheduler resumes
// the innermost routine, not the parent.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
  child.promise().continuation = parent;
  return child;
}

// The exception ends here and the routine counts as finished, so a parent awaiting it goes on
// after its co_await.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
}

namespace {
RoutineWait MakeWait(RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  // Ready compares this stamp, so even a wait of 0 seconds lasts until a later frame.
  w.frame = Time::frameCount;
  return w;
}
}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  RoutineWait r = MakeWait(RoutineWait::Kind::Seconds);
  r.due = Time::timeAsDouble + w.seconds;
  return {std::move(r)};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  RoutineWait r = MakeWait(RoutineWait::Kind::Realtime);
  r.due = Time::realtimeAsDouble + w.seconds;
  return {std::move(r)};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  return {MakeWait(RoutineWait::Kind::NextFrame)};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
  RoutineWait r = MakeWait(RoutineWait::Kind::FixedUpdate);
  // With 7 steps counted, 7 is stored; AfterFixedStep raises the count to 8, and 7 < 8 resumes the
  // routine. A wait begun in that resume stores 8 and holds until step 9.
  if (RoutineScheduler* s = RoutineScheduler::Current()) r.fixedStep = s->fixedSteps();
  return {std::move(r)};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  RoutineWait r = MakeWait(RoutineWait::Kind::Until);
  r.predicate = std::move(w.predicate);
  return {std::move(r)};
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
  RoutineScheduler* s = RoutineScheduler::Current();
  if (!s || !s->running_) {
    // Awaited outside a started routine: it would never be resumed. Say how to fix it.
    Log::Error("a routine awaited before it was started with StartCoroutine; it will not resume");
    return;
  }
  s->running_->leaf = h;
  s->running_->wait = std::move(wait);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

void RoutineScheduler::Start(ObjectId owner, const std::string& name, Routine routine) {
  if (!routine.valid()) return;
  auto e = std::make_unique<Entry>();
  e->owner = owner;
  e->name = name;
  e->top = routine.Release();
  e->leaf = e->top;
  // The entry lives on the heap, so this reference holds when the routine starts others and the
  // vector grows.
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  Resume(ref);
}

void RoutineScheduler::Resume(Entry& e) {
  RoutineScheduler* prevScheduler = current_;
  // Saved because a routine may start another, which nests a second Resume inside this one.
  Entry* prevRunning = running_;
  current_ = this;
  running_ = &e;
  e.running = true;
  e.wait = {};
  e.leaf.resume();
  e.running = false;
  running_ = prevRunning;
  current_ = prevScheduler;
  if (e.stopRequested || e.top.done()) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.finished) return;
  if (e.running) {
    e.stopRequested = true;  // destroyed once it suspends
    return;
  }
  // Set before the frame is destroyed, since destructors of its locals may ask for a stop again.
  e.finished = true;
  if (e.top) e.top.destroy();
  e.top = {};
  e.leaf = {};
  e.wait = {};
}

void RoutineScheduler::Stop(ObjectId owner, const std::string& name) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.owner == owner && e.name == name) Finish(e);
  }
}

void RoutineScheduler::StopAll(ObjectId owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->owner == owner) Finish(*entries_[i]);
}

void RoutineScheduler::StopEverything() {
  for (size_t i = 0; i < entries_.size(); ++i) Finish(*entries_[i]);
  // Inside a running routine the entries must stay: Resume still uses its own once the routine
  // suspends.
  if (!running_) entries_.clear();
}

bool RoutineScheduler::Ready(const Entry& e) const {
  using K = RoutineWait::Kind;
  const RoutineWait& w = e.wait;
  if (Time::frameCount <= w.frame && w.kind != K::FixedUpdate) return false;
  switch (w.kind) {
    case K::None: return false;
    case K::Seconds: return countdown::Reached(Time::timeAsDouble, w.due);
    case K::Realtime: return countdown::Reached(Time::realtimeAsDouble, w.due);
    case K::NextFrame: return true;
    case K::FixedUpdate: return false;  // resumed by AfterFixedStep
    // An empty predicate is never ready; the routine then waits until it is stopped.
    case K::Until: return w.predicate && w.predicate();
  }
  return false;
}

void RoutineScheduler::Tick() {
  // Routines started during the pass have already run to their first await, so they are left for
  // the next frame.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.finished || e.running) continue;
    if (Ready(e)) Resume(e);
  }
  Compact();
}

void RoutineScheduler::AfterFixedStep() {
  ++fixedSteps_;
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.finished || e.running) continue;
    if (e.wait.kind == RoutineWait::Kind::FixedUpdate && e.wait.fixedStep < fixedSteps_) Resume(e);
  }
}

void RoutineScheduler::Compact() {
  // Removing entries now would shift the list under the loop that is resuming a routine.
  if (running_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; }),
                 entries_.end());
}

int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (auto& e : entries_) n += !e->finished;
  return n;
}

bool RoutineScheduler::IsRunning(ObjectId owner, const std::string& name) const {
  for (auto& e : entries_)
    if (!e->finished && e->owner == owner && e->name == name) return true;
  return false;
}

}  // namespace bistro
