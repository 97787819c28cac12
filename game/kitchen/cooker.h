// Cooker: a conveyor grill for one dish. Raw items leave the input pile one
// at a time, ride the belt, turn into the dish halfway and land on the
// output pile. Both pile counts are saved whenever they change, so a restart
// restores them (belt items are lost).
//
// The belt takes an item every timeBetweenItems = 0.04 / speed seconds (2.667 s
// at level 0: exactly 80 frames of 1/30 s, so items ride 2.4 units apart). An
// interval that is not a whole number of frames (level 1: 53.3 frames) keeps
// its remainder, so the items still come once per interval on average.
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
#include "game/items/stack_item.h"
#include "game/kitchen/cooker_link.h"
#include "game/kitchen/scroll_texture.h"
#include "game/staff/waiter_pickup_link.h"

namespace bistro {

class Cooker final : public Component, public ICooker, public WaiterPickup {
  BISTRO_COMPONENT(Cooker)
 public:
  static constexpr float kCookDistance = 0;   // along forward from the cooker: raw becomes cooked
  static constexpr float kEndDistance = -3;   // end of the belt

  Ref<ScrollTexture> scrollTex;
  std::vector<Ref<Transform>> treadWheels;
  int level = 0;
  Ref<Stack> rawStack;
  Ref<Stack> cookedStack;
  Ref<Transform> startPos;
  std::vector<Ref<StackItem>> movingItems;
  Ref<GameObject> cookedItemPrefab;
  Ref<GameObject> rawItemPrefab;
  Ref<ui::Image> iconeRenderer;
  float speed = 0;
  float timeBetweenItems = 0;
  double timer = 0;  // to the next item; below 0 by what the last frame ran past the end
  std::string savePrefix;
  int lastRawCount = 0;
  int lastCookedCount = 0;
  std::vector<int> rawStackLevelMax;
  std::vector<int> cookedStackLevelMax;

  template <class V>
  void Fields(V& v) {
    v("scrollTex", scrollTex);
    v("treadWheels", treadWheels);
    v("level", level);
    v("rawStack", rawStack);
    v("cookedStack", cookedStack);
    v("startPos", startPos);
    v("cookedItemPrefab", cookedItemPrefab, kTemplate);
    v("rawItemPrefab", rawItemPrefab, kTemplate);
    v("iconeRenderer", iconeRenderer);
    v("rawStackLevelMax", rawStackLevelMax, kNonNegative);
    v("cookedStackLevelMax", cookedStackLevelMax, kNonNegative);
  }

  void Start() override;
  void Update() override;

  // What a waiter reads.
  int GetReadyItemsCount() const override;
  Food* GetFood() const override;
  bool IsActive() const override;
  int GetTotalItemsCount() const override;
  Vector3 GetWaiterTarget() const override;

  void Load();
  void Clear();
  void Upgrade();
  void SetStackSizes();
  void SetScrollTexSpeed();
  float GetSpeed() const { return 0.015f + 0.0075f * static_cast<float>(level); }
  float GetTimeBetweenItems() const { return 0.04f / GetSpeed(); }
  void SetCookedItemPrefab(GameObject* prefab) { cookedItemPrefab = prefab; }

  void StartMovingRawItem();
  void CookItem(StackItem* item);
  void StackCookedItem(StackItem* item);

 private:
  void ApplySpeed();
  void SaveCounts();
  bool ready_ = false;  // the piles and templates it needs are set
};

}  // namespace bistro
