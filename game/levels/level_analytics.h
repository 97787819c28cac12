// LevelAnalytics: an optional play-time recorder, kept across scene loads and
// made on first use. It counts frame time and stores it under
// "level_analytics_playtime" + the level manager's level number (its own
// `level` when there is no level manager), at most once per second.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class LevelAnalytics final : public Component {
  BISTRO_COMPONENT(LevelAnalytics)
 public:
  static constexpr const char* kKeyPrefix = "level_analytics_playtime";

  float playTime = 0;
  int level = 0;
  float lastSaveTime = 0;

  template <class V>
  void Fields(V& v) {
    v("playTime", playTime);
    v("level", level);
    v("lastSaveTime", lastSaveTime);
  }

  // The live recorder; a new persistent object "LevelAnalytics" when there is none.
  static LevelAnalytics* Instance();

  void Awake() override;
  void Update() override;

  void StartLevel(int newLevel);
  void ContinueLevel(int newLevel);
  void Reset();
  void EndLevel() {}
  // Stores now when `force`, otherwise only if more than 1 s passed since the last store.
  void SavePlayTime(bool force);

 private:
  int KeyLevel() const;
  static inline Ref<LevelAnalytics> _instance;
  BISTRO_STATIC_RESET(LevelAnalytics::_instance, World);
};

}  // namespace bistro
