#include "engine/core/invoke.h"

#include <algorithm>

namespace bistro {

void InvokeScheduler::Schedule(ObjectId owner, const std::string& name, double due, double rate,
                               std::function<void()> fn) {
  auto e = std::make_unique<Entry>();
  e->owner = owner;
  e->name = name;
  e->due = due;
  e->rate = rate;
  e->seq = nextSeq_++;
  e->fn = std::move(fn);
  Push(e.get());
  storage_.push_back(std::move(e));
  ++live_;
}

void InvokeScheduler::Push(Entry* e) { heap_.push(e); }

void InvokeScheduler::Drop(Entry* e) {
  if (!e->cancelled) --live_;
  e->cancelled = true;
}

void InvokeScheduler::Cancel(ObjectId owner, const std::string& name) {
  for (auto& e : storage_)
    if (!e->cancelled && e->owner == owner && e->name == name) Drop(e.get());
}

void InvokeScheduler::CancelAll(ObjectId owner) {
  for (auto& e : storage_)
    if (!e->cancelled && e->owner == owner) Drop(e.get());
}

bool InvokeScheduler::IsPending(ObjectId owner, const std::string& name) const {
  for (auto& e : storage_)
    if (!e->cancelled && e->owner == owner && e->name == name) return true;
  return false;
}

bool InvokeScheduler::IsPending(ObjectId owner) const {
  for (auto& e : storage_)
    if (!e->cancelled && e->owner == owner) return true;
  return false;
}

void InvokeScheduler::Tick(double now) {
  const uint64_t limit = nextSeq_;  // calls scheduled by the calls below wait for the next frame
  std::vector<Entry*> due;
  // Held calls first: they fell due earlier than anything in the heap.
  std::vector<Entry*> held;
  held.swap(held_);
  for (Entry* e : held) due.push_back(e);
  std::vector<Entry*> later;
  while (!heap_.empty() && heap_.top()->due <= now + 1e-6) {
    Entry* e = heap_.top();
    heap_.pop();
    if (e->seq >= limit) {
      later.push_back(e);
      continue;
    }
    due.push_back(e);
  }
  for (Entry* e : later) heap_.push(e);

  for (Entry* e : due) {
    if (e->cancelled) continue;
    Object* owner = Object::Find(e->owner);
    if (!owner) {
      Drop(e);
      continue;
    }
    if (!isActive_(owner)) {
      held_.push_back(e);
      continue;
    }
    if (e->rate < 0) {
      Drop(e);  // before the call, so IsInvoking inside it reads false
      e->fn();
    } else {
      e->fn();
      if (!e->cancelled) {
        e->due += e->rate;  // a zero rate runs once a frame: the new seq waits for the next Tick
        e->seq = nextSeq_++;
        heap_.push(e);
      }
    }
  }

  // Free cancelled entries once nothing points at them from the heap or the held list.
  if (storage_.size() > 64 && static_cast<size_t>(live_) * 2 < storage_.size()) {
    std::vector<Entry*> keepHeap;
    while (!heap_.empty()) {
      if (!heap_.top()->cancelled) keepHeap.push_back(heap_.top());
      heap_.pop();
    }
    for (Entry* e : keepHeap) heap_.push(e);
    held_.erase(std::remove_if(held_.begin(), held_.end(), [](Entry* e) { return e->cancelled; }), held_.end());
    storage_.erase(std::remove_if(storage_.begin(), storage_.end(), [](const auto& e) { return e->cancelled; }),
                   storage_.end());
  }
}

}  // namespace bistro
