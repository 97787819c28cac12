// BlendShapes: the blend-shape weights of a model, by index (0..100 each, as
// the game writes them). The renderer shows weight 0 as a wider body.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace bistro {

class BlendShapes final : public Component {
  BISTRO_COMPONENT(BlendShapes)
 public:
  static constexpr int kMaxShapes = 64;

  std::vector<float> weights;  // by index; indices past the end weigh 0

  template <class V>
  void Fields(V& v) {
    v("weights", weights);
  }

  float GetBlendShapeWeight(int index) const;
  // Grows the list as needed; an index outside 0..kMaxShapes-1 or a weight that is no number is reported and ignored.
  void SetBlendShapeWeight(int index, float weight);
  int blendShapeCount() const { return static_cast<int>(weights.size()); }
};

}  // namespace bistro
