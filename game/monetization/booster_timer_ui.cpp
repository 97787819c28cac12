/*
 * Counts a row down and rewrites its text; after Setup the row runs by itself from Update.
 */
#include "game/monetization/booster_timer_ui.h"

#include <cmath>
#include <cstdio>

#include "engine/core/component_impl.h"
#include "engine/core/time.h"

namespace bistro {

// Drops the fraction and treats negative time as 0: 65.9 gives 65, so "1:05"; the last part second
// shows "0:00".
std::string BoosterTimerUI::Format(float seconds) {
  const int total = seconds > 0 ? static_cast<int>(seconds) : 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", total / 60, total % 60);
  return buffer;
}

void BoosterTimerUI::Setup(float t, const std::string& title) {
  timer = t;
  if (ui::Text* text = titleText.Get()) text->text = title;
  if (ui::Text* text = timerText.Get()) text->text = Format(timer);
}

void BoosterTimerUI::Update() {
  timer -= Time::deltaTime;
  if (ui::Text* text = timerText.Get()) text->text = Format(timer);
  if (timer <= 0) gameObject().SetActive(false);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::BoosterTimerUI)
