#include "app/bot/bot_taps.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "game/levels/complete_level.h"
#include "game/levels/play_button.h"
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

// The level-complete panel, once slid in: the video button where it shows (a video is
// ready), else the plain continue.
GameObject* CompleteLevelPanel(World& world, const BotTapContext&) {
  for (CompleteLevel* panel : world.FindObjectsOfType<CompleteLevel>(false)) {
    const GameObject* popup = panel->levelCompletePopup.Get();
    if (panel->continued() || !popup || !popup_slide::Interactive(*popup)) continue;
    if (GameObject* video = panel->objRewardBtn.Get(); video && Pressable(*video)) return video;
    if (ui::Button* plain = panel->btnContinue.Get(); plain && Pressable(plain->gameObject()))
      return &plain->gameObject();
  }
  return nullptr;
}

using Rule = GameObject* (*)(World&, const BotTapContext&);
// In order: the first that names a button wins.
constexpr Rule kRules[] = {
    TownPlay,
    CompleteLevelPanel,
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
