// ItemCount: one widget of the carried-items panel, an icon and a number.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace bistro {

class ItemCount final : public Component {
  BISTRO_COMPONENT(ItemCount)
 public:
  Ref<ui::Text> countText;
  Ref<ui::Image> img;

  template <class V>
  void Fields(V& v) {
    v("countText", countText);
    v("img", img);
  }

  void SetCount(int count);
  // Shows the icon of the item on `go` (its StackItem's icone).
  void SetUI3DRendererGO(GameObject* go);
};

}  // namespace bistro
