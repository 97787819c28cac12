#include "engine/render/light.h"

#include "engine/core/component_impl.h"
#include "engine/core/world.h"

namespace bistro {

namespace {
LightSetup FromLight(const Light& l, const Vector3& direction) {
  return {math::Normalized(direction), l.color, l.intensity, l.ambientColor, l.ambientIntensity, l.shadowStrength};
}
}  // namespace

LightSetup DefaultLight() {
  // A high sun from behind the viewer's left shoulder: every face the portrait camera sees stays lit.
  const Light defaults;
  return FromLight(defaults, math::Euler(55, 30, 0) * math::kForward);
}

LightSetup CurrentLight(const World& world) { return CurrentLightAmong(world.FindObjectsOfType<Light>()); }

LightSetup CurrentLightAmong(const std::vector<Light*>& lights) {
  for (Light* l : lights)
    if (l && l->enabled() && l->gameObject().activeInHierarchy()) return FromLight(*l, l->transform().forward());
  return DefaultLight();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Light)
