// Delayed calls by name, in game time.
//
// Each call is a heap entry ordered by (due time, order of scheduling). A call
// that falls due while its owner is inactive waits until the owner is active
// again; a call whose owner was destroyed is dropped and never runs. A later
// call with the same name never cancels an earlier one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace bistro {

class InvokeScheduler {
 public:
  // `isActive(owner)`: may the owner's call run now? Owners that no longer exist are dropped.
  explicit InvokeScheduler(std::function<bool(Object*)> isActive) : isActive_(std::move(isActive)) {}

  void Schedule(ObjectId owner, const std::string& name, double due, double rate, std::function<void()> fn);
  void Cancel(ObjectId owner, const std::string& name);
  void CancelAll(ObjectId owner);
  bool IsPending(ObjectId owner, const std::string& name) const;
  bool IsPending(ObjectId owner) const;
  int PendingCount() const { return live_; }

  // Runs every call due at `now` that was scheduled before this call began.
  void Tick(double now);

 private:
  struct Entry {
    ObjectId owner;
    std::string name;
    double due;
    double rate;  // < 0: once
    uint64_t seq;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct Later {
    bool operator()(const Entry* a, const Entry* b) const {
      return a->due != b->due ? a->due > b->due : a->seq > b->seq;
    }
  };
  void Push(Entry* e);
  void Drop(Entry* e);

  std::function<bool(Object*)> isActive_;
  std::vector<std::unique_ptr<Entry>> storage_;  // owns every live entry
  std::priority_queue<Entry*, std::vector<Entry*>, Later> heap_;
  std::vector<Entry*> held_;  // due, but the owner is inactive
  uint64_t nextSeq_ = 1;
  int live_ = 0;
};

}  // namespace bistro
