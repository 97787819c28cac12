#include "engine/core/invoke.h"

#include <algorithm>

#include "engine/core/countdown.h"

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
  heap_.push(e.get());
  byOwner_[Key(owner)].push_back(e.get());
  storage_.push_back(std::move(e));
  ++live_;
}

void InvokeScheduler::Drop(Entry* e) {
  if (e->cancelled) return;
  --live_;
  e->cancelled = true;
  auto it = byOwner_.find(Key(e->owner));
  if (it == byOwner_.end()) return;
  auto& list = it->second;
  list.erase(std::find(list.begin(), list.end(), e));
  if (list.empty()) byOwner_.erase(it);
}

void InvokeScheduler::Hold(Entry* e) {
  if (e->heldOrder == 0) e->heldOrder = nextHeld_++;
  held_[Key(e->owner)].push_back(e);
}

void InvokeScheduler::Release(ObjectId owner) {
  auto it = held_.find(Key(owner));
  if (it == held_.end()) return;
  released_.insert(released_.end(), it->second.begin(), it->second.end());
  held_.erase(it);
}

void InvokeScheduler::Cancel(ObjectId owner, const std::string& name) {
  auto it = byOwner_.find(Key(owner));
  if (it == byOwner_.end()) return;
  std::vector<Entry*> matching;
  for (Entry* e : it->second)
    if (e->name == name) matching.push_back(e);
  for (Entry* e : matching) Drop(e);
}

void InvokeScheduler::CancelAll(ObjectId owner) {
  const uint64_t key = Key(owner);
  auto it = byOwner_.find(key);
  if (it == byOwner_.end()) return;
  for (Entry* e : it->second) {
    e->cancelled = true;
    --live_;
  }
  byOwner_.erase(it);
  held_.erase(key);  // cancelled entries in the heap or the released list are skipped and freed later
}

bool InvokeScheduler::IsPending(ObjectId owner, const std::string& name) const {
  auto it = byOwner_.find(Key(owner));
  if (it == byOwner_.end()) return false;
  for (const Entry* e : it->second)
    if (e->name == name) return true;
  return false;
}

bool InvokeScheduler::IsPending(ObjectId owner) const { return byOwner_.count(Key(owner)) > 0; }

void InvokeScheduler::Tick(double now) {
  const uint64_t limit = nextSeq_;  // calls scheduled by the calls below wait for the next frame
  std::vector<Entry*> due;
  // Released calls first, in the order they fell due: they did so before anything in the heap.
  if (!released_.empty()) {
    due.swap(released_);
    std::sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) { return a->heldOrder < b->heldOrder; });
  }
  std::vector<Entry*> later;
  while (!heap_.empty() && countdown::Reached(now, heap_.top()->due)) {
    Entry* e = heap_.top();
    heap_.pop();
    if (e->cancelled) continue;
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
      Hold(e);
      continue;
    }
    e->heldOrder = 0;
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

  if (storage_.size() > 64 && static_cast<size_t>(live_) * 2 < storage_.size()) Compact();
}

// Frees cancelled entries once nothing points at them from the heap or the waiting lists;
// calls still waiting for an owner that no longer exists are dropped on the way.
void InvokeScheduler::Compact() {
  for (auto it = held_.begin(); it != held_.end();) {
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry* e) { return e->cancelled; }), list.end());
    if (!list.empty() && !Object::Find(list.front()->owner))
      for (Entry* e : std::vector<Entry*>(list)) Drop(e);
    if (list.empty() || list.front()->cancelled)
      it = held_.erase(it);
    else
      ++it;
  }
  released_.erase(std::remove_if(released_.begin(), released_.end(), [](const Entry* e) { return e->cancelled; }),
                  released_.end());
  std::vector<Entry*> keepHeap;
  while (!heap_.empty()) {
    if (!heap_.top()->cancelled) keepHeap.push_back(heap_.top());
    heap_.pop();
  }
  for (Entry* e : keepHeap) heap_.push(e);
  storage_.erase(std::remove_if(storage_.begin(), storage_.end(), [](const auto& e) { return e->cancelled; }),
                 storage_.end());
}

}  // namespace bistro
