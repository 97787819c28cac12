#include "app/bot/bot_taps.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "game/economy/upgrade_tips_canvas.h"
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

// The tips offer, once slid in: its video buys the tips step.
GameObject* UpgradeTipsPanel(World&, const BotTapContext&) {
  const UpgradeTipsCanvas* panel = UpgradeTipsCanvas::Instance.Get();
  if (!panel || !panel->showing) return nullptr;
  const GameObject* popup = panel->popup.Get();
  ui::Button* video = panel->rvButton.Get();
  if (!popup || !video || !popup_slide::Interactive(*popup) || !Pressable(video->gameObject())) return nullptr;
  return &video->gameObject();
}

using Rule = GameObject* (*)(World&, const BotTapContext&);
// In order: the first that names a button wins.
constexpr Rule kRules[] = {
    TownPlay,
    UpgradeTipsPanel,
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
