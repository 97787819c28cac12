// PlayButton: the town's play button. Its label names the level to play
// ("第{n}关", 1-based); a press lets the town build first, then opens the
// restaurant one second later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace bistro {

class PlayButton final : public Component {
  BISTRO_COMPONENT(PlayButton)
 public:
  static constexpr float kLoadDelay = 1.0f;

  Ref<ui::Text> levelNumText;

  template <class V>
  void Fields(V& v) {
    v("levelNumText", levelNumText);
  }

  void Awake() override;
  void Start() override;

  void Play();

 private:
  void LoadRestaurant();
};

}  // namespace bistro
