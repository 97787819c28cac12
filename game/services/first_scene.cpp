/*
 * Picks the name of the first scene; with testingTown off, neither the saved level number nor the
 * channel matters.
 */
#include "game/services/first_scene.h"

namespace bistro {

std::string ChooseFirstScene(bool testingTown, int savedLevelNumber, const std::string& channel) {
  if (testingTown && (savedLevelNumber != 0 || channel == "opposd")) return kTownScene;
  return kRestaurantScene;
}

}  // namespace bistro
