// DrinkMachine: puts one filled cup on its output pile every interval until
// the pile is full. The pile count is saved whenever it changes, cups taken
// by carriers included, so a restart restores what was really there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/items/food.h"
#include "game/items/stack.h"
#include "game/kitchen/drink_machine_link.h"
#include "game/staff/waiter_pickup_link.h"

namespace bistro {

class DrinkMachine final : public Component, public IDrinkMachine, public WaiterPickup {
  BISTRO_COMPONENT(DrinkMachine)
 public:
  int level = 0;
  Ref<Stack> filledStack;
  Ref<GameObject> filledItemPrefab;
  float timeBetweenItems = 4;
  double timer = 0;  // to the next cup; below 0 by what the last frame ran past the end
  std::string savePrefix;
  std::vector<int> filledStackLevelMax;
  Ref<Transform> startPos;
  Ref<ui::Image> iconeRenderer;  // the station's sign: shows the drink's icon
  int lastFilledCount = 0;

  template <class V>
  void Fields(V& v) {
    v("level", level);
    v("filledStack", filledStack);
    v("filledItemPrefab", filledItemPrefab, kTemplate);
    v("timeBetweenItems", timeBetweenItems, kNonNegative);
    v("filledStackLevelMax", filledStackLevelMax, kNonNegative);
    v("startPos", startPos);
    v("iconeRenderer", iconeRenderer);
  }

  void Start() override;
  void Update() override;

  // What a waiter reads.
  int GetReadyItemsCount() const override;
  int GetTotalItemsCount() const override { return GetReadyItemsCount(); }
  Food* GetFood() const override;
  bool IsActive() const override;
  Vector3 GetWaiterTarget() const override;

  void Load();
  void SetStackSizes();
  void FillAndStackCup();
  void Upgrade() { ++level; }

 private:
  void SaveCount();
  bool ready_ = false;
};

}  // namespace bistro
