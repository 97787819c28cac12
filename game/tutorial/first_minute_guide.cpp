/*
 * Leads a new player through a list of steps with one floor arrow. Update waits for the level to
 * settle, lets Begin decide whether guidance is needed at all, then each frame skips finished
 * steps, looks up the current step's target afresh and places the arrow. StepDone and FindTarget
 * read the live world instead of receiving events, so progress made in any way counts. The step
 * index only grows, and Finish is the single exit, for returning players and completed runs alike.
 */
#include "game/tutorial/first_minute_guide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/component_impl.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/store/prefs.h"
#include "game/customers/table.h"
#include "game/economy/coin.h"
#include "game/economy/unlock_area.h"
#include "game/economy/upgrade_group.h"
#include "game/items/main_player.h"
#include "game/items/player.h"
#include "game/items/stack.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/truck.h"
#include "game/levels/level_manager.h"
#include "game/levels/service_stats.h"

namespace bistro {

const std::vector<std::pair<GuideStep, const char*>>& EnumNames<GuideStep>::Table() {
  static const std::vector<std::pair<GuideStep, const char*>> t = {{GuideStep::Coins, "Coins"},
                                                                   {GuideStep::Pad, "Pad"},
                                                                   {GuideStep::Truck, "Truck"},
                                                                   {GuideStep::Cooker, "Cooker"},
                                                                   {GuideStep::Table, "Table"}};
  return t;
}

namespace {

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

// Null when the cook, its carrier or its pile is absent; callers treat that as empty hands.
Stack* CookHands() {
  MainPlayer* cook = MainPlayer::Instance.Get();
  Player* carrier = cook ? cook->player.Get() : nullptr;
  return carrier ? carrier->stack.Get() : nullptr;
}

bool CookCarries(ItemType type) {
  if (Stack* hands = CookHands())
    for (const Ref<StackItem>& item : hands->stackItems)
      if (item.Get() && item->itemType == type) return true;
  return false;
}

// The level's first pad: the first of its unlock row, else the first armed pad.
UnlockArea* FirstPad(World& world) {
  if (UpgradeGroup* row = world.FindObjectOfType<UpgradeGroup>())
    for (const Ref<GameObject>& member : row->upgradeGOs)
      if (GameObject* g = member.Get())
        if (auto* pad = g->GetComponent<UnlockArea>()) return pad;
  for (UnlockArea* pad : world.FindObjectsOfType<UnlockArea>())
    if (pad->IsArmed()) return pad;
  return nullptr;
}

bool GuardsTable(const UnlockArea& pad) {
  const GameObject* guarded = pad.unlockedGO.Get();
  return guarded && !guarded->GetComponentsInChildren<Table>(true).empty();
}

}  // namespace

void FirstMinuteGuide::Begin() {
  begun_ = true;
  // Baseline for the Table step: if 2 tables have paid by now, the step ends at the third payment.
  tablesPaidAtStart_ = ServiceStats::Of(world()).tablesPaid;
  // Every start step has run by the first frame: restored pads are open by now.
  bool returning = Prefs::GetInt(playerPref, 0) == 1 || Prefs::GetInt(LevelManager::kLevelNumberKey, 0) != 0;
  for (UnlockArea* pad : world().FindObjectsOfType<UnlockArea>(true)) returning = returning || pad->IsOpened();
  if (returning || steps.empty()) {
    Finish();
    return;
  }
  if (const GameObject* tpl = arrowPrefab.Get()) {
    GameObject* a = world().Instantiate(*tpl, &transform());
    // Stays hidden until Update has found a target, so it never shows at its spawn point.
    a->SetActive(false);
    a->transform().SetLocalScale({arrowScale, arrowScale, arrowScale});
    arrow_ = a;
  }
}

void FirstMinuteGuide::Finish() {
  done_ = true;
  // Past the end, so currentStep() must not be called from here on.
  stepIdx_ = static_cast<int>(steps.size());
  target_ = nullptr;
  Prefs::SetInt(playerPref, 1);
  if (GameObject* a = arrow_.Get()) world().Destroy(a);
  arrow_ = nullptr;
  SetEnabled(false);
}

bool FirstMinuteGuide::StepDone(GuideStep step) {
  switch (step) {
    case GuideStep::Coins:
      // Shares the search with FindTarget, so a level without loose coins passes this step at
      // once.
      return FindTarget(step) == nullptr;
    case GuideStep::Pad: {
      UnlockArea* pad = FirstPad(world());
      // A level with no pad counts as done, otherwise the guide would wait forever.
      return !pad || pad->IsOpened();
    }
    case GuideStep::Truck:
      // Looks at what is carried at this moment; dropping the food later does not bring the step
      // back, since stepIdx_ never decreases.
      return CookCarries(ItemType::Raw);
    case GuideStep::Cooker:
      return CookCarries(ItemType::Cooked);
    case GuideStep::Table:
      return ServiceStats::Of(world()).tablesPaid > tablesPaidAtStart_;
  }
  return true;
}

Transform* FirstMinuteGuide::FindTarget(GuideStep step) {
  switch (step) {
    case GuideStep::Coins: {
      // The nearest coin still lying on the floor.
      const MainPlayer* cook = MainPlayer::Instance.Get();
      const Vector3 from = cook ? cook->transform().position() : transform().position();
      Transform* best = nullptr;
      float bestDistance = std::numeric_limits<float>::infinity();
      for (Coin* coin : world().FindObjectsOfType<Coin>()) {
        // Coins already on their way to being collected are no longer worth pointing at.
        if (coin->collected || coin->triggered) continue;
        const float d = glm::length(Flat(coin->transform().position() - from));
        if (d < bestDistance) bestDistance = d, best = &coin->transform();
      }
      return best;
    }
    case GuideStep::Pad: {
      UnlockArea* pad = FirstPad(world());
      return pad && !pad->IsOpened() ? &pad->transform() : nullptr;
    }
    case GuideStep::Truck:
      for (Truck* truck : world().FindObjectsOfType<Truck>())
        if (Stack* bay = truck->unloadedRawStack.Get()) return &bay->transform();
      return nullptr;
    case GuideStep::Cooker:
      for (Cooker* cooker : world().FindObjectsOfType<Cooker>()) {
        // Empty-handed of raw food, the cook is sent to the finished dishes; carrying some, to the
        // pile where it is put down. The loop returns on its first pass, so only the first cooker
        // found is used.
        Stack* pile = CookCarries(ItemType::Raw) ? cooker->rawStack.Get() : cooker->cookedStack.Get();
        return pile ? &pile->transform() : &cooker->transform();
      }
      return nullptr;
    case GuideStep::Table: {
      Transform* anyTable = nullptr;
      for (Table* table : world().FindObjectsOfType<Table>()) {
        // A table with orders wins at once; the first table found is kept as a fallback.
        if (!table->GetOrders().empty()) return &table->transform();
        if (!anyTable) anyTable = &table->transform();
      }
      if (anyTable) return anyTable;
      // No table is open yet: the pad that opens one.
      for (UnlockArea* pad : world().FindObjectsOfType<UnlockArea>())
        if (pad->IsArmed() && GuardsTable(*pad)) return &pad->transform();
      return nullptr;
    }
  }
  return nullptr;
}

void FirstMinuteGuide::Update() {
  if (!begun_) {
    // With kSettleFrames at 3, the first three updates return here and the fourth runs Begin.
    if (++framesSeen_ <= kSettleFrames) return;
    Begin();
  }
  // Tested after Begin because Begin itself may have finished the guide.
  if (done_) return;
  while (stepIdx_ < static_cast<int>(steps.size()) && StepDone(currentStep())) ++stepIdx_;
  if (stepIdx_ >= static_cast<int>(steps.size())) {
    Finish();
    return;
  }
  target_ = FindTarget(currentStep());
  GameObject* a = arrow_.Get();
  // Without a prefab there is no arrow, yet the steps above still advance and get saved.
  if (!a) return;
  Transform* target = target_.Get();
  a->SetActive(target != nullptr);
  if (target) PlaceArrow(target->position());
}

// Works in two stages: first choose the tip and the point the arrow comes from, then set the root
// back from the tip along that direction. The camera only matters when the target is off screen or
// too near its edge.
void FirstMinuteGuide::PlaceArrow(const Vector3& target) {
  Transform& a = arrow_->transform();
  const MainPlayer* cook = MainPlayer::Instance.Get();
  // With the defaults, 1.75 * 1.5 = 2.625 units from root to tip.
  const float reach = tipLength * arrowScale;
  // The sine is shifted to run from 0 to bobDistance, so the bob only pulls the arrow back and
  // never pushes it past the tip.
  const float bob = bobDistance * 0.5f * (1 + std::sin(static_cast<float>(Time::time) * bobSpeed));
  // The tip's place: just short of the target, or where the line towards it leaves the screen.
  Vector3 tip = target;
  // Without a cook, the made-up start point yields the plain forward direction.
  Vector3 from = cook ? cook->transform().position() : target - math::kForward;
  if (!camera_ || !camera_->enabled()) camera_ = Camera::Main(world());
  if (const Camera* camera = camera_.Get()) {
    const Vector2 screen{static_cast<float>(std::max(1, Screen::width)), static_cast<float>(std::max(1, Screen::height))};
    const Vector3 s = camera->WorldToScreenPoint(target, screen);
    Vector2 d{s.x / screen.x - 0.5f, s.y / screen.y - 0.5f};
    if (s.z <= 0) d = -d;  // behind the camera: the projection is mirrored
    // Half the usable viewport: a margin of 0.1 gives 0.4. The clamp keeps it at 0.05 or more.
    const float half = 0.5f - std::clamp(screenMargin, 0.0f, 0.45f);
    const float most = std::max(std::abs(d.x), std::abs(d.y));
    if (s.z <= 0 || most > half) {
      // Scales the offset so its larger part lands on the margin. For d = (0.8, 0.2) and half =
      // 0.4, k is 0.5 and the edge point sits at (0.9, 0.6) of the screen. A near-zero offset has
      // no direction, so k is 0.
      const float k = most > 1e-6f ? half / most : 0;
      const Vector2 edge{(0.5f + d.x * k) * screen.x, (0.5f + d.y * k) * screen.y};
      const Ray ray = camera->ScreenPointToRay(edge, screen);
      // Only a ray that clearly descends meets the arrow's plane ahead of the camera; otherwise
      // the tip stays at the target.
      if (ray.direction.y < -1e-4f) {
        tip = ray.GetPoint((height - ray.origin.y) / ray.direction.y);
        // Mirrors the target through the tip, so the direction computed below runs from tip to
        // target.
        from = tip - Flat(target - tip);
      }
    }
  }
  Vector3 direction = Flat(target - from);
  const float length = glm::length(direction);
  // Guards the division when start and target coincide on the floor.
  direction = length > 1e-3f ? direction / length : math::kForward;
  const Vector3 root = Flat(tip) - direction * (reach + bob);
  a.SetPosition({root.x, height, root.z});
  // Aiming at the arrow's own height keeps it level.
  a.LookAt({target.x, height, target.z});
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::FirstMinuteGuide)
