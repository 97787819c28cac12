/*
 * Turns the trigger pairs found in a step into enter, stay and exit calls on components, and sends
 * early exits when a collider leaves. Step lets the table work out the events, then sends each to
 * side A and then side B. A handler may remove colliders and so re-enter through Leave while
 * events_ is being walked. Leave therefore reads next_ and onSideB_ to see how far delivery has
 * come, and objects are looked up by id again before each call.
 */
#include "engine/physics/trigger_calls.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace bistro {

bool TriggerCalls::Live(const TriggerPair& p) const {
  return !colliders_.Live(p.slotA, p.genA).IsNone() && !colliders_.Live(p.slotB, p.genB).IsNone();
}

void TriggerCalls::Send(TriggerEventKind kind, ObjectId receiverId, ObjectId otherId, const TriggerPair* pair) {
  auto* receiver = static_cast<Collider*>(Object::Find(receiverId));
  if (!receiver) return;
  GameObject& go = receiver->gameObject();
  const unsigned hook = 1u << (kind == TriggerEventKind::Enter  ? kHookTriggerEnter
                               : kind == TriggerEventKind::Stay ? kHookTriggerStay
                                                                : kHookTriggerExit);
  if (!(go.triggerHooksAny() & hook) || !go.activeInHierarchy()) return;
  // receivers_ serves as a stack for nested sends: with two outer receivers a nested Send starts
  // at 2 and trims back to 2. Indices stay good when the vector grows; iterators would not.
  const size_t base = receivers_.size();
  for (auto& comp : go.components())
    if ((comp->triggerHooks() & hook) && comp->isActiveAndEnabled()) receivers_.push_back(comp->id());
  for (size_t k = base; k < receivers_.size(); ++k) {
    auto* other = static_cast<Collider*>(Object::Find(otherId));
    if (!other || (pair && !Live(*pair))) break;
    auto* comp = static_cast<Component*>(Object::Find(receivers_[k]));
    if (!comp || !comp->isActiveAndEnabled() || !comp->gameObject().activeInHierarchy()) continue;
    switch (kind) {
      case TriggerEventKind::Enter: comp->OnTriggerEnter(*other); break;
      case TriggerEventKind::Stay: comp->OnTriggerStay(*other); break;
      case TriggerEventKind::Exit: comp->OnTriggerExit(*other); break;
    }
  }
  receivers_.resize(base);
}

void TriggerCalls::Step(std::vector<TriggerPair>& found) {
  table_.Update(found, events_);
  delivering_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    next_ = i + 1;
    const TriggerEvent e = events_[i];
    const ObjectId a = colliders_.Live(e.pair.slotA, e.pair.genA);
    const ObjectId b = colliders_.Live(e.pair.slotB, e.pair.genB);
    if (a.IsNone() || b.IsNone()) continue;
    // An exit is still delivered after its pair has gone; enter and stay stop as soon as either
    // side leaves.
    const TriggerPair* live = e.kind == TriggerEventKind::Exit ? nullptr : &e.pair;
    onSideB_ = false;
    Send(e.kind, a, b, live);
    onSideB_ = true;
    Send(e.kind, b, a, live);
  }
  delivering_ = false;
  events_.clear();
}

void TriggerCalls::Leave(uint32_t slot, ObjectId leaving) {
  std::vector<TriggerPair> exits;
  table_.Remove(slot, exits);
  const TriggerEvent* entering = nullptr;
  bool enteringOnB = false;
  if (delivering_) {
    // The event at next_ - 1 is the one being delivered now.
    if (next_ > 0 && events_[next_ - 1].kind == TriggerEventKind::Enter) {
      entering = &events_[next_ - 1];
      enteringOnB = onSideB_;
    }
    for (size_t k = next_; k < events_.size(); ++k) {
      TriggerEvent& e = events_[k];
      if (e.pair.genA == 0 || (e.pair.slotA != slot && e.pair.slotB != slot)) continue;
      if (e.kind == TriggerEventKind::Exit) {
        exits.push_back(e.pair);
      } else if (e.kind == TriggerEventKind::Enter) {
        // The table already holds this pair, but its enter was not sent yet, so no exit may
        // follow. A waiting exit is the reverse: the table has dropped the pair, so it is added
        // above.
        exits.erase(std::remove_if(exits.begin(), exits.end(), [&](const TriggerPair& p) { return p.SameKey(e.pair); }),
                    exits.end());
      }
      e.pair.genA = 0;  // nothing more to make of it
    }
    std::sort(exits.begin(), exits.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.KeyLess(y); });
  }
  for (const TriggerPair& p : exits) {
    const bool leavingIsA = p.slotA == slot;
    const ObjectId other = leavingIsA ? colliders_.Live(p.slotB, p.genB) : colliders_.Live(p.slotA, p.genA);
    if (other.IsNone()) continue;
    const ObjectId a = leavingIsA ? leaving : other, b = leavingIsA ? other : leaving;
    Send(TriggerEventKind::Exit, a, b, nullptr);
    // If the collider leaves while side A is hearing the enter, B has not heard it and gets no
    // exit.
    if (!entering || !entering->pair.SameKey(p) || enteringOnB) Send(TriggerEventKind::Exit, b, a, nullptr);
  }
}

}  // namespace bistro
