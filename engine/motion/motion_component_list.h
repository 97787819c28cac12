// The movement components, for the registry that lets files name them:
//   RegisterMotionComponents(ComponentRegistry::Global());
#pragma once

#include "engine/motion/camera_room.h"
#include "engine/motion/smooth_follow.h"
#include "engine/motion/turn_toward_velocity.h"
#include "engine/motion/walker_controller.h"

namespace bistro {

template <class Registry>
void RegisterMotionComponents(Registry& registry) {
  registry.template Add<WalkerController>();
  registry.template Add<TurnTowardVelocity>();
  registry.template Add<SmoothFollow>();
  registry.template Add<CameraRoom>();
}

}  // namespace bistro
