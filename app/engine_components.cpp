/*
 * Adds the colliders, the rigidbody, the nav agent and obstacle and the audio source to the global
 * registry; call it before loading files that name them.
 */
#include "app/engine_components.h"

#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace bistro::app {

void RegisterEngineComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  r.Add<BoxCollider>();
  r.Add<SphereCollider>();
  r.Add<CapsuleCollider>();
  r.Add<Rigidbody>();
  r.Add<NavMeshAgent>();
  r.Add<NavMeshObstacle>();
  r.Add<AudioSource>();
}

}  // namespace bistro::app
