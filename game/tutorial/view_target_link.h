// What others ask of the main camera's view target until the camera focus is
// built: look at something for a while, or while a badge is held, and go back
// to following the main character. Instance is the live one, none until set;
// without one these calls do nothing.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class Transform;

class IViewTarget {
 public:
  virtual ~IViewTarget() = default;
  virtual void View(Transform* target) = 0;
  virtual void View(Transform* target, float viewTime) = 0;
  virtual void ViewOriginal() = 0;

  static inline Ref<IViewTarget> Instance;
  BISTRO_STATIC_RESET(IViewTarget::Instance, World);
};

}  // namespace bistro
