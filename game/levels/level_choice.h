// Which level template a level number plays.
//
// The main sequence is played in order; past its end the looping sequence
// repeats; with nothing to loop the last main level repeats. A negative level
// number (a damaged store) plays the first level.
#pragma once

#include <string>
#include <vector>

namespace bistro {

// The level name for `levelNumber`, or "" when both sequences are empty.
std::string ChooseLevelName(const std::vector<std::string>& main, const std::vector<std::string>& looping,
                            int levelNumber);

}  // namespace bistro
