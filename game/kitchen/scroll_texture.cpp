#include "game/kitchen/scroll_texture.h"

#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace bistro {

void ScrollTexture::Start() {
  if (auto* renderer = GetComponent<MeshRenderer>()) mat = renderer->material;
}

void ScrollTexture::Update() {
  textureOffset += direction * speed * Time::deltaTime * 60.0f;
  const float a = rotateSpeed * math::kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  direction = Vector2{direction.x * c - direction.y * s, direction.x * s + direction.y * c};
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ScrollTexture)
