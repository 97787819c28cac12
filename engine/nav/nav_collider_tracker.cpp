/*
 * Keeps a list of the solid colliders under a root and reports the areas where that list or its
 * bounds changed. Observer calls only queue work: joiners wait in joined_, and the areas of
 * leavers go to areas_. Update then tracks the joiners, hands over the areas and polls the entries
 * still watched. Collect reads the bounds stored at the last report, so it should follow Update.
 */
#include "engine/nav/nav_collider_tracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace bistro {

namespace {

constexpr float kMoved = 0.001f;  // metres: a bounds change smaller than this is the same place

bool Moved(const NavArea& a, const NavArea& b) {
  const Vector3 d = glm::max(glm::abs(a.min - b.min), glm::abs(a.max - b.max));
  return std::max({d.x, d.y, d.z}) > kMoved;
}

// Height is ignored, and boxes that only touch count as overlapping.
bool Overlaps(const NavArea& a, const Vector3& min, const Vector3& max) {
  return a.min.x <= max.x && a.max.x >= min.x && a.min.z <= max.z && a.max.z >= min.z;
}

}  // namespace

NavColliderTracker::~NavColliderTracker() { Stop(); }

void NavColliderTracker::Follow(GameObject& root) {
  Stop();
  root_ = &root;
  physics_ = &root.world().GetSystem<PhysicsWorld>();
  physics_->AddColliderObserver(*this);
  for (Collider* c : root.GetComponentsInChildren<Collider>()) {
    if (!IsNavSolid(*c) || !c->isActiveAndEnabled()) continue;
    NavArea b;
    if (!SolidBounds(*c, b.min, b.max)) continue;
    index_[c] = entries_.size();
    // Not watched, since the bake already holds these bounds.
    entries_.push_back({c, b, b, 0, 0, false});
  }
}

void NavColliderTracker::Stop() {
  // physics_ is null before the first Follow and once the physics world has gone, so there is
  // nothing to unregister from.
  if (physics_) physics_->RemoveColliderObserver(*this);
  physics_ = nullptr;
  root_ = nullptr;
  entries_.clear();
  index_.clear();
  joined_.clear();
  areas_.clear();
}

void NavColliderTracker::ObjectDestroyed(const GameObject& object) {
  if (&object == root_) Stop();
}

void NavColliderTracker::ColliderAdded(Collider& c) {
  if (root_) joined_.push_back(&c);  // looked at in the frame's update: it may be set up or moved in first
}

void NavColliderTracker::ColliderRemoved(Collider& c) {
  // A collider can leave in the same frame it joined, and its pointer must not stay queued for
  // Update.
  joined_.erase(std::remove(joined_.begin(), joined_.end(), &c), joined_.end());
  Untrack(c);
}

void NavColliderTracker::Track(Collider& c) {
  if (index_.count(&c) || !IsNavSolid(c) || !c.isActiveAndEnabled() || !c.transform().IsChildOf(root_->transform()))
    return;
  NavArea b;
  if (!SolidBounds(c, b.min, b.max)) return;
  index_[&c] = entries_.size();
  entries_.push_back({&c, b, b, 0, 0, true});
  areas_.push_back(b);
}

void NavColliderTracker::Untrack(Collider& c) {
  auto it = index_.find(&c);
  if (it == index_.end()) return;
  const size_t i = it->second;
  // The bounds last reported, not those last seen, cover the tiles that still hold this solid.
  areas_.push_back(entries_[i].bounds);
  index_.erase(it);
  // The last entry fills the hole: removing index 1 of 4 moves entry 3 to 1, and its index must
  // follow.
  if (i + 1 != entries_.size()) {
    entries_[i] = entries_.back();
    index_[entries_[i].collider] = i;
  }
  entries_.pop_back();
}

void NavColliderTracker::Update(float dt, std::vector<NavArea>& changed) {
  if (!root_) return;
  // Tracking comes before areas_ is copied out, because Track adds the joiners' areas to it.
  for (Collider* c : joined_) Track(*c);
  joined_.clear();
  changed.insert(changed.end(), areas_.begin(), areas_.end());
  areas_.clear();
  const float step = std::isfinite(dt) && dt > 0 ? dt : 0;
  for (Entry& e : entries_) {
    if (!e.watched) continue;
    e.quiet += step;
    e.sinceRaster += step;
    NavArea now;
    if (!SolidBounds(*e.collider, now.min, now.max)) now = e.seen;
    const bool changing = Moved(now, e.seen);
    e.seen = now;
    if (changing) e.quiet = 0;
    // Bounds that change every frame are reported about every 0.1 s. The first update that finds
    // them at rest reports any remaining difference at once. Drift under 1 mm per update counts as
    // rest, but is reported once it adds up to more than 1 mm.
    if (Moved(now, e.bounds) && (!changing || e.sinceRaster >= kRecheckSeconds)) {
      changed.push_back(e.bounds);
      changed.push_back(now);
      e.bounds = now;
      e.sinceRaster = 0;
    }
    if (e.quiet >= kSettleSeconds && !Moved(now, e.bounds)) e.watched = false;
  }
}

void NavColliderTracker::Collect(const Vector3& min, const Vector3& max, NavGeometry& geometry) const {
  std::vector<const Collider*> meeting;
  for (const Entry& e : entries_)
    if (Overlaps(e.bounds, min, max)) meeting.push_back(e.collider);
  // Untrack reorders entries_, so the sort keeps the geometry independent of the order in which
  // colliders left.
  std::sort(meeting.begin(), meeting.end(),
            [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
  for (const Collider* c : meeting)
    if (AddColliderSolid(geometry, *c)) ++geometry.colliderCount;
}

}  // namespace bistro
