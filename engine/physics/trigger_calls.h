// The trigger calls: OnTriggerEnter / Stay / Exit, made in pair order to every
// enabled component of both colliders' objects whose type defines that call
// (Component::TriggerHooks; the others would do nothing with it).
//
// A call may disable, deactivate or destroy anything, itself included, so
// colliders are looked up by id before every call, and a collider that leaves
// while calls are being made is taken out of the rest of them:
//   - its pairs end at once with Exit (from Leave, inside its OnDisable);
//   - an Exit of this step not yet made for it is made then;
//   - an Enter of this step not yet made is dropped, and so is its Exit: the
//     other side never hears of it. An Enter half made (one side has heard it)
//     gets its Exit on that side only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/trigger_pairs.h"

namespace bistro {

// How the calls reach colliders: the physics world's records by slot and generation.
class ColliderDirectory {
 public:
  // The collider component of the live record, or none once the record is gone.
  virtual ObjectId Live(uint32_t slot, uint32_t gen) const = 0;

 protected:
  ~ColliderDirectory() = default;
};

class TriggerCalls {
 public:
  explicit TriggerCalls(const ColliderDirectory& colliders) : colliders_(colliders) {}

  // This step's overlaps (any order, repeats allowed): the table moves on and the calls go out.
  void Step(std::vector<TriggerPair>& found);
  // The collider `leaving`, whose record in `slot` is already gone, has left the world.
  void Leave(uint32_t slot, ObjectId leaving);
  const TriggerPairTable& table() const { return table_; }

 private:
  void Send(TriggerEventKind kind, ObjectId receiver, ObjectId other, const TriggerPair* pair);
  bool Live(const TriggerPair& p) const;

  const ColliderDirectory& colliders_;
  TriggerPairTable table_;
  std::vector<TriggerEvent> events_;
  bool delivering_ = false;
  std::size_t next_ = 0;          // the first event of this step not yet started
  bool onSideB_ = false;      // the event before it has reached its B side
  std::vector<ObjectId> receivers_;  // a stack: calls may nest
};

}  // namespace bistro
