// Delayed calls by name, in game time.
//
// Each call is a heap entry ordered by (due time, order of scheduling). A call
// that falls due while its owner is inactive waits until the owner is active
// again; a call whose owner was destroyed is dropped and never runs. A later
// call with the same name never cancels an earlier one.
//
// Calls are also indexed by owner, so cancelling or asking about one owner does
// not look at anybody else's calls. Waiting calls cost nothing per frame: they
// are kept by owner and looked at again only when the world reports that owner
// active again (OwnerActivated); they then run at the next Tick, in the order
// they fell due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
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

  // The owner may run calls again (its object became active): its waiting calls run at the next Tick.
  void OwnerActivated(ObjectId owner) {
    if (!held_.empty()) Release(owner);
  }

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
    uint64_t heldOrder = 0;  // when it first waited for its owner (0: not waiting)
  };
  struct Later {
    bool operator()(const Entry* a, const Entry* b) const {
      return a->due != b->due ? a->due > b->due : a->seq > b->seq;
    }
  };
  static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
  void Drop(Entry* e);
  void Hold(Entry* e);
  void Release(ObjectId owner);
  void Compact();

  std::function<bool(Object*)> isActive_;
  std::vector<std::unique_ptr<Entry>> storage_;  // owns every live entry
  std::priority_queue<Entry*, std::vector<Entry*>, Later> heap_;
  std::unordered_map<uint64_t, std::vector<Entry*>> byOwner_;  // live entries, in scheduling order
  std::unordered_map<uint64_t, std::vector<Entry*>> held_;     // due, but the owner is inactive
  std::vector<Entry*> released_;  // held calls whose owner became active since the last Tick
  uint64_t nextSeq_ = 1;
  uint64_t nextHeld_ = 1;
  int live_ = 0;
};

}  // namespace bistro
