/*
 * Rewrites the label every frame from the pile's count and capacity; the booster check comes
 * first, so its text shows even without a pile.
 */
#include "game/items/stack_count.h"

#include <string>

#include "engine/core/component_impl.h"
#include "game/monetization/new_boosters_ab_manager.h"

namespace bistro {

void StackCount::Update() {
  ui::Text* label = countText.Get();
  if (!label) return;
  if (NewBoostersABManager::Enabled()) {
    label->text = "无限";
    return;
  }
  Stack* s = stack.Get();
  if (!s) return;
  label->text = std::to_string(s->Count()) + "/" + std::to_string(s->maxNumItems);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::StackCount)
