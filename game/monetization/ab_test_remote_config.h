// ABTestRemoteConfig: the remote A/B settings record that the publisher SDK
// hands out. A missing field keeps its default; a field of the wrong type
// makes the whole record its defaults (GetRemoteItem logs one line).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace bistro {

struct ABTestRemoteConfig {
  static constexpr const char* kRecordType = "ABTestRemoteConfig";

  std::string ABTestGAName = "Default";
  bool OfflineEarnings = false;
  bool DailyReward = false;
  bool VIPCostumer = true;
  bool GameplayFluidity = false;
  bool ControlV1_7 = false;
  bool Town = false;
  bool MouseTrap = false;
  bool ClientSatisfaction = false;
  bool NewBoosters = false;
  bool DifferentLevelProgression = false;
  bool ControlV2_0 = false;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ABTestRemoteConfig, ABTestGAName, OfflineEarnings, DailyReward,
                                                VIPCostumer, GameplayFluidity, ControlV1_7, Town, MouseTrap,
                                                ClientSatisfaction, NewBoosters, DifferentLevelProgression,
                                                ControlV2_0)

}  // namespace bistro
