// Which pairs Bullet may pair at all, and the trigger overlaps read after a step from
// the yes-or-no tests of its trigger pairs (trigger_overlap.h).
#include "engine/physics/physics_world_impl.h"

#include "engine/physics/layer_matrix.h"
#include "engine/physics/trigger_overlap.h"
#include "engine/physics/trigger_pairs.h"

namespace bistro {

namespace {

// The first test that applies decides. The ground comes before the layer matrix, so ignored layers
// have no say over it, and a trigger never pairs with it.
bool PairAllowed(const Handle& a, const Handle& b, const LayerMatrix& m) {
  if (a.solidless || b.solidless) return false;
  if (!a.hasBody && !b.hasBody) return false;
  // A body's handle names itself as owner and its triggers name that body, so a body never sets
  // off its own triggers.
  if (a.owner && a.owner == b.owner) return false;
  if (a.ground || b.ground) return !a.trigger && !b.trigger && (a.dynamic || b.dynamic);
  if (!m.Collides(a.layer, b.layer)) return false;
  // A trigger needs no dynamic partner: a kinematic body in a static trigger is enough, while two
  // solids need one dynamic side.
  if (a.trigger || b.trigger) return true;
  return a.dynamic || b.dynamic;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Handle* a = HandleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Handle* b = HandleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return a && b && PairAllowed(*a, *b, *matrix);
}

// The collider of `h` touched by a contact with child index `index`.
ColliderRec* PhysicsWorld::Impl::ColliderAt(const Handle& h, int index) {
  if (h.collider) return h.collider;
  if (!h.body) return nullptr;
  const auto& s = h.body->solids;
  if (s.size() == 1) return s[0];
  // The index is a position in solids, so that list must keep the order of the compound's
  // children.
  return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<size_t>(index)] : nullptr;
}

void PhysicsWorld::Impl::FindOverlaps() {
  found.clear();
  btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& p = pairs[i];
    if (!p.m_algorithm) continue;
    const auto* o0 = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
    // This test must come before the cast below, which takes the algorithm to be a TriggerOverlap.
    if (!IsTriggerPair(*o0, *o1)) continue;
    const auto& touching = static_cast<const TriggerOverlap*>(p.m_algorithm)->touching();
    if (touching.empty()) continue;
    const Handle* h0 = HandleOf(o0);
    const Handle* h1 = HandleOf(o1);
    if (!h0 || !h1 || h0->ground || h1->ground) continue;
    for (const auto& [index0, index1] : touching) {
      ColliderRec* c0 = ColliderAt(*h0, index0);
      ColliderRec* c1 = ColliderAt(*h1, index1);
      if (!c0 || !c1 || (!c0->trigger && !c1->trigger)) continue;
      // The pair filter saw one layer for a whole body, but its solids can each have a layer of
      // their own, so the matrix is asked again per collider.
      if (!settings.matrix.Collides(c0->layer, c1->layer)) continue;
      found.push_back(TriggerPair::Of(c0->order, c0->slot, c0->gen, c1->order, c1->slot, c1->gen));
    }
  }
}

}  // namespace bistro
