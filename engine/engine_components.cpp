/*
 * Fills one ComponentRegistry with the engine's component types: the physics, navigation and audio
 * ones are added here directly, and the same registry is then passed to the render, UI, animation
 * and motion helpers.
 */
#include "engine/engine_components.h"

#include "engine/anim/anim_component_list.h"
#include "engine/audio/audio_source.h"
#include "engine/motion/motion_component_list.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_component_list.h"
#include "engine/ui/ui_component_list.h"

namespace bistro {

void RegisterEngineComponents(ComponentRegistry& r) {
  r.Add<BoxCollider>();
  r.Add<SphereCollider>();
  r.Add<CapsuleCollider>();
  r.Add<Rigidbody>();
  r.Add<NavMeshAgent>();
  r.Add<NavMeshObstacle>();
  r.Add<AudioSource>();
  RegisterRenderComponents(r);
  // This helper sits in the nested ui namespace, so it needs the qualifier that its neighbours do
  // without.
  ui::RegisterUiComponents(r);
  RegisterAnimComponents(r);
  RegisterMotionComponents(r);
}

}  // namespace bistro
