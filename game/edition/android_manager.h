// AndroidManager: the package's build flavour as the distribution SDK reports
// it (the package value "PackageMode", or the channel).
#pragma once

#include <string>

#include "game/edition/orvel_singleton.h"

namespace bistro::Orvel {

enum class PackageMode : int { none = 0, common = 1, sucai = 2, cheat = 3, money = 4 };

class AndroidManager final : public Singleton<AndroidManager> {
  BISTRO_COMPONENT(AndroidManager)
 public:
  static constexpr const char* SETTING = "CustomSettings";
  static constexpr const char* SIGN_PACKAGEMODE = "PackageMode";
  static constexpr const char* FEEDBACK = "Feedback";

  template <class V>
  void Fields(V&) {}

  // The package mode of this run, from the distribution SDK in use.
  static PackageMode PcgMode();
  // "0": none; "1" or channel "common": common; "2" or channel "sucai": sucai;
  // "3": cheat; anything else none (money is never produced).
  static PackageMode PackageModeOf(const std::string& value, const std::string& channel);

  // The desktop has no system toast and no native cheat switch: the SDK's tips
  // (KivoCanvas::ShowTips) and the cheat panel stand in for them.
  void ShowToast(const std::string&) {}
  void OpenCheatMode(bool) {}
};

}  // namespace bistro::Orvel
