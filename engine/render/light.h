// Light: the sun of the scene (a directional light along its object's
// forward) and the ambient fill. A scene without one gets a soft default sun.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class World;

class Light final : public Component {
  BISTRO_COMPONENT(Light)
 public:
  Color color{1.0f, 0.96f, 0.9f, 1};
  float intensity = 0.5f;
  Color ambientColor{0.93f, 0.93f, 1.0f, 1};  // from above; the ground bounce is a warmer, darker copy
  float ambientIntensity = 0.55f;
  float shadowStrength = 0.45f;  // darkness of the blob shadows, 0..1

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("intensity", intensity);
    v("ambientColor", ambientColor);
    v("ambientIntensity", ambientIntensity);
    v("shadowStrength", shadowStrength);
  }
};

// What the renderer lights a frame with: the first enabled Light, or the default sun.
struct LightSetup {
  Vector3 direction;  // the way the light travels, unit length
  Color color;
  float intensity;
  Color ambientColor;
  float ambientIntensity;
  float shadowStrength;
};
LightSetup DefaultLight();
LightSetup CurrentLight(const World& world);
// The same among these lights (in the world's order; nulls and inactive ones are passed over).
LightSetup CurrentLightAmong(const std::vector<Light*>& lights);

}  // namespace bistro
