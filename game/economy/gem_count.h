// GemCount: a label that shows the profile's gems, every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace bistro {

class GemCount final : public Component {
  BISTRO_COMPONENT(GemCount)
 public:
  Ref<ui::Text> gemText;  // the object's own label

  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void Update() override;
};

}  // namespace bistro
