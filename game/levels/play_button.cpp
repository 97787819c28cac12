/*
 * Wires the button's click to a delayed scene change. Awake subscribes Play, Start writes the
 * label once, and Play calls the build manager, if there is one, before it schedules
 * LoadRestaurant.
 */
#include "game/levels/play_button.h"

#include "engine/core/component_impl.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/levels/build_manager_link.h"
#include "game/levels/level_manager.h"

namespace bistro {

void PlayButton::Awake() {
  // The press is wired here: a button in a file carries only its settings.
  if (auto* button = GetComponent<ui::Button>()) {
    // The listener keeps a Ref instead of a bare this, so a click after the component is gone does
    // nothing.
    Ref<PlayButton> self(this);
    button->onClick.AddListener([self] {
      if (PlayButton* b = self.Get()) b->Play();
    });
  }
}

void PlayButton::Start() {
  // The saved number counts from zero: 0 shows as 第1关.
  if (ui::Text* label = levelNumText.Get())
    label->text = "第" + std::to_string(LevelManager::SavedLevelNumber() + 1) + "关";
}

void PlayButton::Play() {
  if (IBuildManager* build = IBuildManager::Instance.Get()) build->PlayLevel();
  Invoke("LoadRestaurant", kLoadDelay, &PlayButton::LoadRestaurant);
}

void PlayButton::LoadRestaurant() { SceneManager::LoadSceneAsync("SampleScene"); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::PlayButton)
