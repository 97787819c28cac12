// StackCount: a label that shows a pile's count against its capacity ("3/5"),
// or "无限" while the infinite-stack booster runs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/items/stack.h"

namespace bistro {

class StackCount final : public Component {
  BISTRO_COMPONENT(StackCount)
 public:
  Ref<ui::Text> countText;
  Ref<Stack> stack;

  template <class V>
  void Fields(V& v) {
    v("countText", countText);
    v("stack", stack);
  }

  void Update() override;
};

}  // namespace bistro
