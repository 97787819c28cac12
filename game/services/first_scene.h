// The scene the loading scene opens: the town for a returning player (a saved
// level number other than 0) or on the channel "opposd", when the town switch
// is on; the restaurant otherwise, so a fresh install plays its first level
// at once.
#pragma once

#include <string>

namespace bistro {

inline constexpr const char* kRestaurantScene = "SampleScene";
inline constexpr const char* kTownScene = "TownScene";

std::string ChooseFirstScene(bool testingTown, int savedLevelNumber, const std::string& channel);

}  // namespace bistro
