/*
 * Keeps a Watch for each customer and worker and, at the end of each frame, measures the way left
 * to its goal. The time since that way last got clearly shorter is the stall. Sample drops watches
 * whose component is gone, updates the rest, and hands those at or over their limit to Note, which
 * remembers the longest. Stalled reads what the last sample stored and measures nothing itself.
 */
#include "game/levels/stall_tracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/customers/customer.h"
#include "game/customers/table.h"
#include "game/kitchen/unloader.h"
#include "game/staff/waiter.h"

namespace bistro {
namespace {

// The way left to the agent's destination: the path's length, the straight line while the
// agent is off (it stands where it is), unknown while a path is being found.
float WayLeft(const NavMeshAgent* agent, const Vector3& from, const Vector3& goal) {
  if (!agent || !agent->isActiveAndEnabled()) return math::Distance(from, goal);
  return agent->remainingDistance();
}

bool Moved(const Vector3& a, const Vector3& b) { return math::Distance(a, b) > StallTracker::kHeadway; }

// Headway: the way left is kHeadway shorter than the best so far (a path found counts too).
bool Headway(float way, float best) {
  // An unknown way is no headway, but the first known one after it is. With a best of 5.0, a way
  // of 4.8 is not enough and 4.7 is, as it must fall below 4.75. The best moves only on headway,
  // so slow steps still add up.
  if (!std::isfinite(way)) return false;
  return !std::isfinite(best) || way < best - StallTracker::kHeadway;
}

// Parked with its load while nobody orders anything.
bool WaitsForAnOrder(const Waiter& w) { return w.waitingForTable && w.GetFoodOrders().empty(); }

// At a cooker with its load while every open cooker's input pile is full: nowhere to put it.
bool WaitsForRoom(const Unloader& u) {
  if (u.targetType != Unloader::TargetType::Cooker) return false;
  bool any = false;
  for (const Ref<Cooker>& r : u.cookers) {
    const Cooker* c = r.Get();
    if (!c || !c->IsActive()) continue;
    any = true;
    if (!c->rawStack || !c->rawStack->IsFull()) return false;
  }
  // With no active cooker there is no full pile to wait for, so the standing time counts.
  return any;
}

}  // namespace

StallTracker& StallTracker::Of(World& world) {
  // The early return keeps the adds below to one pass; a second would watch everyone twice.
  if (StallTracker* existing = world.FindSystem<StallTracker>()) return *existing;
  StallTracker& tracker = world.GetSystem<StallTracker>();
  for (Customer* c : world.FindObjectsOfType<Customer>(true)) tracker.Add(*c);
  for (Unloader* u : world.FindObjectsOfType<Unloader>(true)) tracker.Add(*u);
  for (Waiter* w : world.FindObjectsOfType<Waiter>(true)) tracker.Add(*w);
  return tracker;
}

void StallTracker::OnPhase(FramePhase phase, World&) {
  if (phase == FramePhase::EndOfFrame) Sample(Time::timeAsDouble);
}

void StallTracker::OnComponentAdded(Component& c) {
  if (c.gameObject().isTemplate()) return;
  Add(c);
}

void StallTracker::Add(Component& c) {
  Watch w;
  if (auto* customer = dynamic_cast<Customer*>(&c)) {
    w.customer = customer;
    customers_.push_back(w);
  } else if (auto* unloader = dynamic_cast<Unloader*>(&c)) {
    w.unloader = unloader;
    workers_.push_back(w);
  } else if (auto* waiter = dynamic_cast<Waiter*>(&c)) {
    w.waiter = waiter;
    workers_.push_back(w);
  }
}

void StallTracker::Sample(double now) {
  std::erase_if(customers_, [](const Watch& w) { return !w.customer; });
  std::erase_if(workers_, [](const Watch& w) { return !w.unloader && !w.waiter; });
  for (Watch& w : customers_)
    if (SampleCustomer(w, now)) Note(w, longestCustomer_);
  for (Watch& w : workers_)
    if (SampleWorker(w, now)) Note(w, longestWorker_);
}

const Component* StallTracker::Owner(const Watch& w) {
  if (w.customer) return w.customer.Get();
  if (w.unloader) return w.unloader.Get();
  return w.waiter.Get();
}

void StallTracker::Note(const Watch& w, Stall& longest) {
  if (w.stalled <= longest.seconds) return;
  const Component* c = Owner(w);
  if (!c) return;
  // The path is built only when the record passes to another component, since a growing stall
  // comes here every frame.
  if (!(c->id() == longest.id)) {
    longest.id = c->id();
    longest.who = c->gameObject().Path();
  }
  longest.seconds = w.stalled;
}

bool StallTracker::SampleCustomer(Watch& w, double now) {
  const Customer* c = w.customer.Get();
  const bool walking = c && c->isActiveAndEnabled() &&
                       (c->state == Customer::State::Walking || c->state == Customer::State::Leaving);
  if (!walking) {
    w.watching = false;
    return false;
  }
  const Vector3 at = c->transform().position();
  const bool toSeat = c->state == Customer::State::Walking;
  const Vector3 goal = toSeat ? c->destPos : c->startPos;
  const NavMeshAgent* agent = c->agent.Get();
  const float way = WayLeft(agent, at, goal);
  // At the seat it sits down this frame; on the way out, at the end of its path it only waits to go.
  const bool there = toSeat ? math::Distance(at, goal) < Customer::kArrivalDistance : way < kHeadway;
  const int phase = static_cast<int>(c->state);
  if (there) {
    w.watching = false;
    return false;
  }
  // Setting off, changing state or a goal moved by more than kHeadway starts the count afresh. The
  // stored goal changes only here, so small shifts add up until they pass that limit.
  if (!w.watching || w.phase != phase || Moved(w.goal, goal)) {
    w = Watch{w.customer, {}, {}, true, phase, way, 0, now, 0, goal};
    return false;
  }
  if (Headway(way, w.best)) {
    w.best = way;
    w.since = now;
  }
  // With the last headway at 10.0 and now at 13.0, the stall is 3 seconds and just reaches the
  // limit.
  w.stalled = static_cast<float>(now - w.since);
  return w.stalled >= kCustomerStallSeconds;
}

bool StallTracker::SampleWorker(Watch& w, double now) {
  Component* self = w.unloader ? static_cast<Component*>(w.unloader.Get()) : w.waiter.Get();
  const Player* carrier = w.unloader ? w.unloader->player.Get() : w.waiter ? w.waiter->player.Get() : nullptr;
  const Stack* pile = carrier ? carrier->stack.Get() : nullptr;
  const Waiter* waiter = w.waiter.Get();
  const bool waiting = waiter ? WaitsForAnOrder(*waiter) : w.unloader && WaitsForRoom(*w.unloader);
  // An empty pile or a permitted wait ends the watch, so the next sample with a load starts from
  // zero.
  if (!self || !self->isActiveAndEnabled() || !pile || pile->Count() == 0 || waiting) {
    w.watching = false;
    return false;
  }
  // Without an unloader, waiter is not null here: self would have been null and the check above
  // would have returned.
  const NavMeshAgent* agent = w.unloader ? w.unloader->agent.Get() : waiter->agent.Get();
  const Vector3 at = self->transform().position();
  // Without a working agent the goal is where the worker stands, so the way is 0 and cannot shrink
  // while it stays off.
  const Vector3 goal = agent && agent->isActiveAndEnabled() ? agent->destination() : at;
  const float way = WayLeft(agent, at, goal);
  // Any change to the pile restarts the clock, as handling the load is progress even without
  // walking.
  if (!w.watching || pile->changes() != w.load) {
    w.watching = true;
    w.load = pile->changes();
    w.best = way;
    w.goal = goal;
    w.since = now;
    w.stalled = 0;
    return false;
  }
  if (Moved(w.goal, goal)) {
    // A new destination is not headway: it must get closer to this one.
    w.goal = goal;
    // The best is reset but since is left alone: a worker 15 seconds without headway that is sent
    // elsewhere has 5 seconds left to come closer.
    w.best = way;
  } else if (Headway(way, w.best)) {
    w.best = way;
    w.since = now;
  }
  w.stalled = static_cast<float>(now - w.since);
  return w.stalled >= kWorkerStallSeconds;
}

std::vector<StallTracker::Stall> StallTracker::Stalled(const std::vector<Watch>& list, float threshold) {
  std::vector<Stall> out;
  for (const Watch& w : list) {
    // A watch that ends keeps its old stalled value, so watching has to be tested too.
    if (!w.watching || w.stalled < threshold) continue;
    if (const Component* c = Owner(w)) out.push_back({c->gameObject().Path(), w.stalled, c->id()});
  }
  std::stable_sort(out.begin(), out.end(), [](const Stall& a, const Stall& b) { return a.seconds > b.seconds; });
  return out;
}

}  // namespace bistro
