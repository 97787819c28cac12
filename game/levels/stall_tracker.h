// StallTracker: who on the floor has stopped getting anywhere, on game time.
//
// A customer is stalled once it has gone kCustomerStallSeconds without coming
// kHeadway closer to where it is walking (the length of its agent's path; the
// seat while walking to it, the way out while leaving). Queueing, sitting and
// eating are not walking and never count; a customer that stands at its
// agent's destination short of its seat is stalled.
//
// A worker (unloader, waiter) is stalled once it has held a load for
// kWorkerStallSeconds without getting kHeadway closer to its agent's
// destination and without its load changing. Waiting is not a stall: a
// waiter parked with its load while no table orders anything, an unloader at
// a cooker with its load while every open cooker's input pile is full.
//
// It samples once per frame, at the end of the frame; it only reads the scene.
// One per world: Of() makes it and looks at what is already there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/math/math.h"

namespace bistro {

class Customer;
class Unloader;
class Waiter;

class StallTracker final : public WorldSystem {
 public:
  static constexpr float kCustomerStallSeconds = 3;
  static constexpr float kWorkerStallSeconds = 20;
  static constexpr float kHeadway = 0.25f;  // metres closer than the best so far

  struct Stall {
    std::string who;  // the object's path (customers share names)
    float seconds = 0;
    ObjectId id;      // the component's
  };

  static StallTracker& Of(World& world);
  static const StallTracker* Find(const World& world) { return world.FindSystem<StallTracker>(); }

  void OnPhase(FramePhase phase, World& world) override;
  void OnComponentAdded(Component& c) override;

  // Looks at everyone now, at game time `now` (seconds).
  void Sample(double now);

  // Stalled now, longest first.
  std::vector<Stall> StalledCustomers() const { return Stalled(customers_, kCustomerStallSeconds); }
  std::vector<Stall> StalledWorkers() const { return Stalled(workers_, kWorkerStallSeconds); }
  // The longest stall seen so far (seconds 0 and no one when none was).
  const Stall& longestCustomerStall() const { return longestCustomer_; }
  const Stall& longestWorkerStall() const { return longestWorker_; }

 private:
  struct Watch {
    Ref<Customer> customer;
    Ref<Unloader> unloader;
    Ref<Waiter> waiter;
    bool watching = false;  // meant to be getting somewhere at the last sample
    int phase = 0;          // what it was doing then (customers: its state)
    float best = 0;         // the shortest way left so far
    uint64_t load = 0;      // workers: the pile's change count
    double since = 0;       // game time of the last headway
    float stalled = 0;      // seconds without headway at the last sample
    Vector3 goal{0, 0, 0};  // where it was going then
  };

  void Add(Component& c);
  static const Component* Owner(const Watch& w);
  static void Note(const Watch& w, Stall& longest);
  static bool SampleCustomer(Watch& w, double now);
  static bool SampleWorker(Watch& w, double now);
  static std::vector<Stall> Stalled(const std::vector<Watch>& list, float threshold);

  std::vector<Watch> customers_;
  std::vector<Watch> workers_;
  Stall longestCustomer_;
  Stall longestWorker_;
};

}  // namespace bistro
