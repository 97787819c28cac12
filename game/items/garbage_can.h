// GarbageCan: a bin's trigger volume. A carrier standing in it drops its pile
// top first; each item flies up and into the bin and is destroyed.
#pragma once

#include "engine/core/component.h"
#include "game/items/stack_item.h"

namespace bistro {

class GarbageCan final : public Component {
  BISTRO_COMPONENT(GarbageCan)
 public:
  template <class V>
  void Fields(V&) {}

  static constexpr float kRise = 3.0f;          // above the bin
  static constexpr float kRiseTime = 0.15f;
  static constexpr float kFallTime = 0.1f;

  // The item has already left its pile.
  void Dump(StackItem* stackItem);
};

}  // namespace bistro
