#include "app/bot/bot_taps.h"

#include <initializer_list>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/button.h"
#include "game/economy/upgrade_tips_canvas.h"
#include "game/edition/coin_inherit_canvas.h"
#include "game/items/main_player.h"
#include "game/levels/complete_level.h"
#include "game/levels/play_button.h"
#include "game/monetization/boost_button.h"
#include "game/monetization/rv_coins_ui_manager.h"
#include "game/monetization/rv_offline_coins_canvas.h"
#include "game/monetization/rv_ui_manager.h"
#include "game/monetization/video_upgrade_manager.h"
#include "game/presentation/popup_slide.h"

namespace bistro::app {
namespace {

// Away from the restaurant (the town), the way on is the play button.
GameObject* TownPlay(World& world, const BotTapContext& c) {
  if (c.hasCook) return nullptr;
  for (PlayButton* play : world.FindObjectsOfType<PlayButton>(false))
    if (Pressable(play->gameObject())) return &play->gameObject();
  return nullptr;
}

// The first of `buttons` that is there and takes a press now.
GameObject* FirstPressable(std::initializer_list<ui::Button*> buttons) {
  for (ui::Button* b : buttons)
    if (b && Pressable(b->gameObject())) return &b->gameObject();
  return nullptr;
}

// The free-unlock offer opens only while its video is ready: watch it.
GameObject* FreeUnlockOffer(World&, const BotTapContext&) {
  const VideoUpgradeManager* m = VideoUpgradeManager::Instance.Get();
  return m && m->showing() ? FirstPressable({m->rvButton.Get()}) : nullptr;
}

// The VIP coins: the video when it is offered, else a free triple, else take them.
GameObject* VipCoinsOffer(World&, const BotTapContext&) {
  const RVCoinsUIManager* m = RVCoinsUIManager::Instance.Get();
  return m && m->showing ? FirstPressable({m->rvButton.Get(), m->freeButton.Get(), m->closeButton.Get()}) : nullptr;
}

// The idle coins: the video when it is offered, else take them.
GameObject* IdleCoinsOffer(World&, const BotTapContext&) {
  const RVOfflineCoinsCanvas* m = RVOfflineCoinsCanvas::Instance.Get();
  return m && m->showing ? FirstPressable({m->rvButton.Get(), m->closeButton.Get()}) : nullptr;
}

// The start bonus: the video when it is offered, else take it.
GameObject* CoinInheritOffer(World&, const BotTapContext&) {
  const CoinInheritCanvas* c = CoinInheritCanvas::Instance.Get();
  return c && c->showing ? FirstPressable({c->rvButton.Get(), c->getButton.Get()}) : nullptr;
}

// The tips offer, once slid in: its video buys the tips step.
GameObject* UpgradeTipsPanel(World&, const BotTapContext&) {
  const UpgradeTipsCanvas* panel = UpgradeTipsCanvas::Instance.Get();
  if (!panel || !panel->showing) return nullptr;
  const GameObject* popup = panel->popup.Get();
  ui::Button* video = panel->rvButton.Get();
  if (!popup || !video || !popup_slide::Interactive(*popup) || !Pressable(video->gameObject())) return nullptr;
  return &video->gameObject();
}

// The level-complete panel, once slid in: the video button where it shows (a video is
// ready), else the plain continue.
GameObject* CompleteLevelPanel(World&, const BotTapContext&) {
  CompleteLevel* panel = CompleteLevel::Instance.Get();
  if (!panel || !panel->gameObject().activeInHierarchy()) return nullptr;
  const GameObject* popup = panel->levelCompletePopup.Get();
  if (panel->continued() || !popup || !popup_slide::Interactive(*popup)) return nullptr;
  if (GameObject* video = panel->objRewardBtn.Get(); video && Pressable(*video)) return video;
  if (ui::Button* plain = panel->btnContinue.Get(); plain && Pressable(plain->gameObject()))
    return &plain->gameObject();
  return nullptr;
}

// The booster offer: take it free where it is free, else for a video where one
// is ready (the popup shows the video button then), else close it.
GameObject* BoosterOffer(World&, const BotTapContext&) {
  RVUIManager* offer = RVUIManager::Instance.Get();
  GameObject* popup = offer ? offer->popup.Get() : nullptr;
  if (!popup || !popup_slide::Interactive(*popup)) return nullptr;
  return FirstPressable({offer->freeButton.Get(), offer->rvButton.Get(), offer->closeButton.Get()});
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
    TownPlay,
    CompleteLevelPanel,
    BoosterOffer,
    FreeUnlockOffer,
    VipCoinsOffer,
    IdleCoinsOffer,
    CoinInheritOffer,
    UpgradeTipsPanel,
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
