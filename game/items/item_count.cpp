/*
 * Writes a count or an item's icon into the linked text and image, skipping an unlinked one; the
 * icon also goes to the live IUI3DRenderer, along with the item object's path.
 */
#include "game/items/item_count.h"

#include <string>

#include "engine/core/component_impl.h"
#include "game/items/stack_item.h"
#include "game/items/ui3d_renderer_link.h"

namespace bistro {

void ItemCount::SetCount(int count) {
  if (ui::Text* label = countText.Get()) label->text = std::to_string(count);
}

void ItemCount::SetUI3DRendererGO(GameObject* go) {
  if (!go) return;
  StackItem* item = go->GetComponent<StackItem>();
  if (!item) return;
  if (ui::Image* image = img.Get()) image->sprite = item->icone;
  if (IUI3DRenderer* cache = IUI3DRenderer::Instance.Get()) cache->Setup(item->icone, go->Path());
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ItemCount)
