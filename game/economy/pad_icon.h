// PadIcon: the picture on a pad's price display that says what the coins buy.
// It is worked out from the pad itself, so a kit or level never places it by
// hand: an upgrade pad shows the upgrade star; an unlock pad shows the kind of
// thing it guards (a cooker with its dish, a drink machine with its drink, a
// truck, a worker, a table). The dish or drink is the station's item's Food
// icon. `sprite` and `badgeSprite`, when set in the data, win over the derived ones.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace bistro {

struct PadIconSprites {
  ui::Sprite icon;   // empty: the pad shows no picture (the level exit, decorations)
  ui::Sprite badge;  // the dish or drink, or empty
  friend bool operator==(const PadIconSprites&, const PadIconSprites&) = default;
};

// What `pad` (an object with an UnlockArea or an Upgradable) opens or improves.
PadIconSprites PadIconFor(const GameObject& pad);

class PadIcon final : public Component {
  BISTRO_COMPONENT(PadIcon)
 public:
  static constexpr const char* kCooker = "cooker";
  static constexpr const char* kDrinkMachine = "drink_machine";
  static constexpr const char* kTruck = "truck";
  static constexpr const char* kWorker = "waiter";
  static constexpr const char* kTable = "table";
  static constexpr const char* kUpgrade = "star";

  Ref<ui::Image> icon;   // the main picture
  Ref<ui::Image> badge;  // the small dish or drink beside it
  ui::Sprite sprite;       // set: shown instead of the derived picture
  ui::Sprite badgeSprite;  // set: shown instead of the derived badge

  template <class V>
  void Fields(V& v) {
    v("icon", icon);
    v("badge", badge);
    v("sprite", sprite);
    v("badgeSprite", badgeSprite);
  }

  // Looks up the nearest pad above and shows its pictures (none: the images hide).
  void Start() override;
  const PadIconSprites& shown() const { return shown_; }

 private:
  PadIconSprites shown_;
};

}  // namespace bistro
