/*
 * Advances a texture offset each frame while running and derives every slat's place from that
 * offset alone, so slats cannot drift apart over time.
 */
#include "game/kitchen/scroll_texture.h"

#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace bistro {

void ScrollTexture::Start() {
  if (auto* renderer = GetComponent<MeshRenderer>()) mat = renderer->material;
  PlaceSlats();
}

void ScrollTexture::Update() {
  if (!running) return;
  textureOffset += direction * speed * Time::deltaTime * 60.0f;
  const float a = rotateSpeed * math::kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  direction = Vector2{direction.x * c - direction.y * s, direction.x * s + direction.y * c};
  PlaceSlats();
}

void ScrollTexture::PlaceSlats() {
  if (slats.empty() || slatLoop <= 0) return;
  const float travel = std::fmod(textureOffset.y * slatTravel, slatLoop);
  const float gap = slatLoop / static_cast<float>(slats.size());
  for (size_t i = 0; i < slats.size(); ++i) {
    Transform* slat = slats[i].Get();
    if (!slat) continue;
    float along = std::fmod(static_cast<float>(i) * gap + travel, slatLoop);
    // fmod keeps the sign of its input. With 4 slats, a loop of 2 and travel -0.8, slat 1 gets 0.5
    // - 0.8 = -0.3, wraps to 1.7 and stands at z = 1 - 1.7 = -0.7.
    if (along < 0) along += slatLoop;
    Vector3 p = slat->localPosition();
    p.z = slatLoop * 0.5f - along;
    slat->SetLocalPosition(p);
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ScrollTexture)
