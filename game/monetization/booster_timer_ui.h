// BoosterTimerUI: one row of the running-booster list: a title and the time
// left as minutes and seconds ("4:05"). The row counts down every frame and
// hides itself at 0; the offer manager then drops it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace bistro {

class BoosterTimerUI final : public Component {
  BISTRO_COMPONENT(BoosterTimerUI)
 public:
  Ref<ui::Text> titleText;
  Ref<ui::Text> timerText;
  float timer = 0;

  template <class V>
  void Fields(V& v) {
    v("titleText", titleText);
    v("timerText", timerText);
    v("timer", timer);
  }

  void Setup(float t, const std::string& title);
  void Update() override;

  // "{0:D1}:{1:D2}" of whole minutes and seconds.
  static std::string Format(float seconds);
};

}  // namespace bistro
