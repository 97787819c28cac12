/*
 * Maps a level number to a name by position alone and keeps no state, so the same number and lists
 * give the same name.
 */
#include "game/levels/level_choice.h"

#include <algorithm>

namespace bistro {

std::string ChooseLevelName(const std::vector<std::string>& main, const std::vector<std::string>& looping,
                            int levelNumber) {
  const int n = std::max(0, levelNumber);
  const int mainCount = static_cast<int>(main.size());
  if (n < mainCount || looping.empty()) {
    if (main.empty()) return {};
    return main[static_cast<size_t>(std::min(n, mainCount - 1))];
  }
  const int loopCount = static_cast<int>(looping.size());
  // With 5 main and 3 looping names, level 9 gives (9 - 5) % 3 = 1, the second looping name.
  return looping[static_cast<size_t>((n - mainCount) % loopCount)];
}

}  // namespace bistro
