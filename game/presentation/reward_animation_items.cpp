/*
 * Fills in an item's missing references from its own object on waking; references already set are
 * kept, so a template can point to other objects.
 */
#include "game/presentation/reward_animation_items.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"

namespace bistro {

void ImageAnimationItem::Awake() {
  if (!Img) Img = GetComponent<ui::Image>();
  if (!Tr) Tr = GetComponent<ui::RectTransform>();
}

void TextAnimatedItem::Awake() {
  if (!Text) Text = GetComponent<ui::Text>();
  if (!Tr) Tr = GetComponent<ui::RectTransform>();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ImageAnimationItem)
BISTRO_COMPONENT_IMPL(bistro::TextAnimatedItem)
