/*
 * Adds the obstacle to the world's NavMesh on enable, removes it on disable, and computes its
 * world-space box from the transform.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

namespace bistro {

void NavMeshObstacle::OnEnable() { world().GetSystem<NavMesh>().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
  if (NavMesh* n = world().FindSystem<NavMesh>()) n->RemoveObstacle(*this);
}

NavMeshObstacle::Box NavMeshObstacle::WorldBox() const {
  const Transform& t = transform();
  Box b;
  b.center = t.TransformPoint(center);
  // A mirrored scale still gives positive extents: size 2 at scale -3 yields 3.
  b.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
  // Only the turn about y counts: the mesh is cut straight down.
  const Vector3 f = t.rotation() * math::kForward;
  // Forward along +x gives 90; pointing straight up or down leaves no heading, so 0.
  b.yaw = (std::fabs(f.x) + std::fabs(f.z) > 1e-6f) ? std::atan2(f.x, f.z) * math::kRad2Deg : 0.0f;
  b.carve = carve;
  return b;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::NavMeshObstacle)
