// The flat-icon cache as the carried-items panel feeds it until the cache is
// built: it remembers an item's icon under the item object's full name.
// Instance is the live cache; with none nothing is remembered.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/sprite.h"

namespace bistro {

class IUI3DRenderer {
 public:
  virtual ~IUI3DRenderer() = default;
  virtual void Setup(const ui::Sprite& icon, const std::string& objectName) = 0;

  static inline Ref<IUI3DRenderer> Instance;
  BISTRO_STATIC_RESET(IUI3DRenderer::Instance, World);
};

}  // namespace bistro
