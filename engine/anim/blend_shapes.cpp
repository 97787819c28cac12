/*
 * Reads and writes a model's blend-shape weights by index, in a list that grows on demand.
 */
#include "engine/anim/blend_shapes.h"

#include <cmath>
#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bistro {

float BlendShapes::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < blendShapeCount() ? weights[index] : 0.0f;
}

void BlendShapes::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= kMaxShapes || !std::isfinite(weight)) {
    Log::Warn("BlendShapes on " + gameObject().Path() + ": SetBlendShapeWeight(" + std::to_string(index) + ", " +
              std::to_string(weight) + ") ignored (index 0.." + std::to_string(kMaxShapes - 1) + ", a number)");
    return;
  }
  // Setting index 5 on a list of two makes six entries, with 2 to 4 at 0. The weight is stored
  // unclamped, so a value outside 0..100 is kept.
  if (index >= blendShapeCount()) weights.resize(index + 1, 0.0f);
  weights[index] = weight;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::BlendShapes)
