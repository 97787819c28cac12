// CloseMiniVideo: keeps the distribution SDK's mini video hidden in its scene:
// before its first frame and again 1, 2 and 3 s (real time) later, so a mini
// video that was still loading when the scene came up goes as well.
#pragma once

#include "engine/core/component.h"

namespace bistro {

class CloseMiniVideo final : public Component {
  BISTRO_COMPONENT(CloseMiniVideo)
 public:
  template <class V>
  void Fields(V&) {}
  void Start() override;

 private:
  Routine HideAgain();
};

}  // namespace bistro
