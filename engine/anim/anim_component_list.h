// The animation components, for the registry that lets files name them:
//   RegisterAnimComponents(ComponentRegistry::Global());
#pragma once

#include "engine/anim/animator.h"
#include "engine/anim/blend_shapes.h"
#include "engine/anim/particle_system.h"

namespace bistro {

template <class Registry>
void RegisterAnimComponents(Registry& registry) {
  registry.template Add<Animator>();
  registry.template Add<BlendShapes>();
  registry.template Add<ParticleSystem>();
}

}  // namespace bistro
