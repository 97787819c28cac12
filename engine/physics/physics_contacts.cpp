// Which pairs Bullet may pair at all, and the trigger overlaps read from its contact
// manifolds after a step.
#include "engine/physics/physics_world_impl.h"

#include "engine/physics/layer_matrix.h"
#include "engine/physics/trigger_pairs.h"

namespace bistro {

namespace {

bool PairAllowed(const Handle& a, const Handle& b, const LayerMatrix& m) {
  if (a.solidless || b.solidless) return false;
  if (!a.hasBody && !b.hasBody) return false;
  if (a.owner && a.owner == b.owner) return false;
  if (a.ground || b.ground) return !a.trigger && !b.trigger && (a.dynamic || b.dynamic);
  if (!m.Collides(a.layer, b.layer)) return false;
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
  return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<size_t>(index)] : nullptr;
}

void PhysicsWorld::Impl::FindOverlaps() {
  found.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int contacts = m->getNumContacts();
    if (contacts == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
    const Handle* h0 = HandleOf(o0);
    const Handle* h1 = HandleOf(o1);
    if (h0 && h1 && !h0->ground && !h1->ground) {
      const bool single = h0->collider && h1->collider;
      for (int k = 0; k < contacts; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() > 0) continue;
        ColliderRec* c0 = ColliderAt(*h0, pt.m_index0);
        ColliderRec* c1 = ColliderAt(*h1, pt.m_index1);
        if (!c0 || !c1 || (!c0->trigger && !c1->trigger)) continue;
        if (!settings.matrix.Collides(c0->layer, c1->layer)) continue;
        found.push_back(TriggerPair::Of(c0->order, c0->slot, c0->gen, c1->order, c1->slot, c1->gen));
        if (single) break;
      }
    }
  }
}

// Bullet keeps old points that went deeper along their normal (a body passing through a
// trigger): just before a step, the trigger pairs it is about to compute again (one side
// awake) are emptied, so every step reads fresh points. A pair of sleeping objects is not
// computed again, and keeps its points (and its overlap).
void PhysicsWorld::Impl::ClearTriggerManifolds() {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
    if (o0->isActive() || o1->isActive()) m->clearManifold();
  }
}

}  // namespace bistro
