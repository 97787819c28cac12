/*
 * Enters the level components in the registry the caller passes in, with one Add line for each
 * type.
 */
#include "game/levels/level.h"
#include "game/levels/service_stats.h"
#include "game/levels/level_analytics.h"
#include "game/levels/level_manager.h"
#include "game/levels/play_button.h"
#include "game/register.h"

namespace bistro {

void RegisterLevelsComponents(ComponentRegistry& r) {
  r.Add<ServiceStats>();
  r.Add<LevelManager>();
  r.Add<Level>();
  r.Add<PlayButton>();
  r.Add<LevelAnalytics>();
}

}  // namespace bistro
