// The settings file bistro.json: what the outside services of a desktop run
// are told (distribution channel, package mode, cohort, remote values and
// records, ads, test mode).
//
//   {
//     "channel": "common",            distribution channel ("oppo", "opposd", "huawei", ...)
//     "packageMode": "none",          package mode: "none" (a player's package: adverts on),
//                                     "common" or "sucai" (test packages), "cheat", or the
//                                     SDK's own digit ("0".."3")
//     "feedback": "",                 the package's feedback text (empty: no feedback button)
//     "testMode": false,
//     "cohort": "",                   the player's cohort, as the publisher SDK answers it
//     "remoteConfigInUse": false,     the publisher SDK's remote-configuration flag
//     "sdkInitDelay": 0.5,            seconds until the publisher SDK has initialised
//     "remoteValues": { "jg": "45", "hbsh": "1" },         distribution remote values
//     "remoteRecords": { "ABTestRemoteConfig": { ... } },  publisher remote items by type
//     "adFillRate": 1.0,              chance (0..1) that an ad is ready when asked
//     "rewardedVideoSeconds": 5,      length of a rewarded video
//     "interstitialSeconds": 3,       length of an interstitial
//     "rewardedWatchToEnd": true,     headless: a rewarded video is watched to the end (false: closed early)
//     "moreGames": false              the distribution SDK offers its more-games page
//   }
//
// A missing file means the defaults. A key with a bad value keeps its default
// and gives one warning naming the file and the key; an unknown key gives a
// warning too; a file that is not JSON gives one warning and the defaults.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/field_json.h"

namespace bistro {

struct SettingsData {
  std::string channel = "common";
  std::string packageMode = "none";
  std::string feedback;
  bool testMode = false;
  std::string cohort;
  bool remoteConfigInUse = false;
  double sdkInitDelay = 0.5;
  std::map<std::string, std::string> remoteValues;
  std::map<std::string, Json> remoteRecords;
  double adFillRate = 1.0;
  double rewardedVideoSeconds = 5;
  double interstitialSeconds = 3;
  bool rewardedWatchToEnd = true;
  bool moreGames = false;
};

struct SettingsLoad {
  SettingsData data;
  bool fileFound = false;
  std::vector<std::string> warnings;  // also written to the log
};

class Settings {
 public:
  // `$XDG_CONFIG_HOME/bistro/bistro.json`, else `$HOME/.config/bistro/bistro.json`.
  static std::string DefaultPath();

  // Reads `path`; never fails (see above).
  static SettingsLoad LoadFile(const std::string& path);
  // Reads JSON text; `where` names it in warnings.
  static SettingsLoad Parse(const std::string& text, const std::string& where);

  // The settings in use: the defaults until Load() or Use().
  static const SettingsData& Current();
  static void Use(const SettingsData& data);
  // Loads `path` (DefaultPath() when empty) and uses it; the program calls this at start.
  static SettingsLoad Load(const std::string& path = "");
};

}  // namespace bistro
