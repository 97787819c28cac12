#include "app/bot/bot_taps.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "game/presentation/popup_slide.h"
#include "engine/ui/button.h"
#include "game/items/main_player.h"
#include "game/levels/play_button.h"
#include "game/monetization/boost_button.h"
#include "game/monetization/rv_ui_manager.h"

namespace bistro::app {
namespace {

// Away from the restaurant (the town), the way on is the play button.
GameObject* TownPlay(World& world, const BotTapContext& c) {
  if (c.hasCook) return nullptr;
  for (PlayButton* play : world.FindObjectsOfType<PlayButton>(false))
    if (Pressable(play->gameObject())) return &play->gameObject();
  return nullptr;
}

GameObject* PressableButton(const Ref<ui::Button>& button) {
  ui::Button* b = button.Get();
  return b && Pressable(b->gameObject()) ? &b->gameObject() : nullptr;
}

// The booster offer: take it free where it is free, else for a video where one
// is ready (the popup shows the video button then), else close it.
GameObject* BoosterOffer(World&, const BotTapContext&) {
  RVUIManager* offer = RVUIManager::Instance.Get();
  GameObject* popup = offer ? offer->popup.Get() : nullptr;
  if (!popup || !popup_slide::Interactive(*popup)) return nullptr;
  for (const Ref<ui::Button>* button : {&offer->freeButton, &offer->rvButton, &offer->closeButton})
    if (GameObject* pick = PressableButton(*button)) return pick;
  return nullptr;
}

// The HUD's 2x button, while earnings are not doubled already.
GameObject* DoubleEarnings(World& world, const BotTapContext& c) {
  if (!c.hasCook) return nullptr;
  const MainPlayer* cook = MainPlayer::Instance.Get();
  if (!cook || cook->coinMultiplier != 1) return nullptr;
  // An offer on the screen is answered first, even while it slides in.
  if (const RVUIManager* offer = RVUIManager::Instance.Get(); offer && offer->popup.Get() && offer->popup->activeSelf())
    return nullptr;
  for (BoostButton* boost : world.FindObjectsOfType<BoostButton>(false))
    if (GameObject* button = boost->buttonGO.Get(); button && Pressable(*button)) return button;
  return nullptr;
}

using Rule = GameObject* (*)(World&, const BotTapContext&);
// In order: the first that names a button wins. Popups first, the HUD last.
constexpr Rule kRules[] = {
    BoosterOffer,
    TownPlay,
    DoubleEarnings,
};

}  // namespace

bool Pressable(const GameObject& button) {
  if (!button.activeInHierarchy()) return false;
  for (const Transform* t = &button.transform(); t; t = t->parent())
    if (const auto* group = t->gameObject().GetComponent<ui::CanvasGroup>()) {
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) break;
    }
  return true;
}

GameObject* ChooseTap(World& world, const BotTapContext& context) {
  for (Rule rule : kRules)
    if (GameObject* button = rule(world, context)) return button;
  return nullptr;
}

}  // namespace bistro::app
