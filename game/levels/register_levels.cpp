/*
 * Adds the level component types to the registry the caller passes in, one Add per type. LoopCheck
 * and StallTracker are world systems, not components, so they have no entry here.
 */
#include "game/levels/complete_level.h"
#include "game/levels/level.h"
#include "game/levels/level_complete_area.h"
#include "game/levels/star.h"
#include "game/levels/star_manager.h"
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
  r.Add<StarManager>();
  r.Add<Star>();
  r.Add<LevelCompleteArea>();
  r.Add<CompleteLevel>();
}

}  // namespace bistro
