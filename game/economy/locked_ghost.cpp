#include "game/economy/locked_ghost.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/customers/table.h"
#include "game/economy/upgradable.h"
#include "game/economy/upgrade_level.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"

namespace bistro {

namespace {

// The first level's form of an upgrade pad: the only part of it the ghost shows.
const Transform* FirstForm(const GameObject& g) {
  const Upgradable* pad = g.GetComponent<Upgradable>();
  if (!pad || pad->upgradeLevels.empty()) return nullptr;
  const UpgradeLevel* first = pad->upgradeLevels.front().Get();
  const GameObject* root = first ? first->root.Get() : nullptr;
  return root ? &root->transform() : nullptr;
}

// Copies the shapes of `src` and of what shows below it into `dst`. `towards`:
// only the children on the way down to it are copied, until it is reached.
int CopyShapes(World& world, const Transform& src, Transform& dst, const Transform* towards) {
  int shapes = 0;
  for (const MeshRenderer* r : src.gameObject().GetComponents<MeshRenderer>()) {
    auto* copy = dst.gameObject().AddComponent<MeshRenderer>();
    copy->mesh = r->mesh;
    copy->material = r->material;
    copy->center = r->center;
    copy->size = r->size;
    copy->color = r->color;
    // Scaled rather than set, so a material tint that was already translucent stays proportionally
    // fainter: 0.5 becomes 0.14.
    copy->color.a *= kLockedGhostAlpha;
    copy->castShadow = false;
    copy->receiveShadow = false;
    ++shapes;
  }
  // Reaching the target ends the narrowing, so its active children are copied normally; a pad
  // found at this point starts a new one.
  if (towards == &src) towards = nullptr;
  if (!towards) towards = FirstForm(src.gameObject());
  for (const Transform* child : src.children()) {
    const bool onTheWay = towards && towards->IsChildOf(*child);
    // On the way to a first form the active flag is ignored, so a form that is still switched off
    // is copied too.
    if (towards ? !onTheWay : !child->gameObject().activeSelf()) continue;
    GameObject* g = world.CreateGameObject(child->gameObject().name, &dst);
    g->transform().SetLocalPosition(child->localPosition());
    g->transform().SetLocalRotation(child->localRotation());
    g->transform().SetLocalScale(child->localScale());
    const int below = CopyShapes(world, *child, g->transform(), towards);
    if (below == 0)
      world.Destroy(g);  // nothing to draw down there
    else
      shapes += below;
  }
  return shapes;
}

}  // namespace

bool WantsLockedGhost(const GameObject& guarded) {
  return guarded.GetComponentInChildren<Cooker>(true) || guarded.GetComponentInChildren<DrinkMachine>(true) ||
         guarded.GetComponentInChildren<Truck>(true) || guarded.GetComponentInChildren<Table>(true);
}

GameObject* BuildLockedGhost(GameObject& guarded) {
  World& world = guarded.world();
  GameObject* ghost = world.CreateGameObject(kLockedGhostName, guarded.transform().parent());
  ghost->transform().SetLocalPosition(guarded.transform().localPosition());
  ghost->transform().SetLocalRotation(guarded.transform().localRotation());
  ghost->transform().SetLocalScale(guarded.transform().localScale());
  // The guarded object's own active flag is not consulted, so the ghost can be built while that
  // object is switched off.
  if (CopyShapes(world, guarded.transform(), ghost->transform(), nullptr) > 0) return ghost;
  world.Destroy(ghost);
  return nullptr;
}

}  // namespace bistro
