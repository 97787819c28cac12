// ThesholdScaler: a marker that grows as the cook comes near. Every frame its
// uniform local scale is clamp(scaleSpeed * (scaleDist - (d - scaleDist / 2)),
// minScale, maxScale), d being the distance to the main character. Without a
// main character it keeps its scale.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace bistro {

class ThesholdScaler final : public Component {
  BISTRO_COMPONENT(ThesholdScaler)
 public:
  Ref<GameObject> mainPlayer;  // found at start when not set
  float minScale = 0.05f;
  float maxScale = 0.1f;
  float scaleSpeed = 0.05f;
  float scaleDist = 3;

  template <class V>
  void Fields(V& v) {
    v("mainPlayer", mainPlayer);
    v("minScale", minScale);
    v("maxScale", maxScale);
    v("scaleSpeed", scaleSpeed);
    v("scaleDist", scaleDist);
  }

  void Start() override;
  void Update() override;

  // The scale at distance d.
  float ScaleAt(float d) const;
};

}  // namespace bistro
