// The two off-screen pointers a guidance hint can steer, as the hints see
// them until the tutorial builds them: the player-side guide arrow and the
// camera arrow each implement their interface and set Instance. A hint turns
// the pointer's object; without either instance it keeps the arrow object
// set in its scene (HelperBase::camArrow), or steers nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IPlayerHelperArrow {
 public:
  virtual ~IPlayerHelperArrow() = default;
  static inline Ref<IPlayerHelperArrow> Instance;
  BISTRO_STATIC_RESET(IPlayerHelperArrow::Instance, World);
};

class ICameraArrow {
 public:
  virtual ~ICameraArrow() = default;
  static inline Ref<ICameraArrow> Instance;
  BISTRO_STATIC_RESET(ICameraArrow::Instance, World);
};

// The scene object of a pointer instance, or null.
template <class T>
GameObject* HelperArrowObject(const Ref<T>& instance) {
  auto* c = dynamic_cast<Component*>(instance.Get());
  return c ? &c->gameObject() : nullptr;
}

}  // namespace bistro
