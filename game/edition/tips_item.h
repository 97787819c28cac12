// TipsItem: one floating tip line; `finishInvoke` runs when its rise ends.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace bistro::Orvel {

class TipsItem final : public Component {
  BISTRO_COMPONENT(TipsItem)
 public:
  Ref<ui::Text> tip;
  std::function<void()> finishInvoke;

  template <class V>
  void Fields(V& v) {
    v("tip", tip);
  }

  void Finish() {
    if (finishInvoke) finishInvoke();
  }
};

}  // namespace bistro::Orvel
