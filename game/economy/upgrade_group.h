// UpgradeGroup: reveals a row of objects one step at a time (the unlock pads
// of a room's tables appear one after another). The start step shows only the
// scene's member; restoring relies on replay: every member that restores its
// saved unlock calls Next() again, which reveals the following one, until a
// member still locked is reached. Load() restores the saved index directly.
//
// Saved: savePrefix + "currIdx" on every Next(), savePrefix being
// "LVL" + level number + the group object's name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace bistro {

class UpgradeGroup final : public Component {
  BISTRO_COMPONENT(UpgradeGroup)
 public:
  static constexpr const char* kCurrIdxKey = "currIdx";

  std::vector<Ref<GameObject>> upgradeGOs;
  int currIdx = 0;
  std::string savePrefix;

  template <class V>
  void Fields(V& v) {
    v("upgradeGOs", upgradeGOs);
    v("currIdx", currIdx);
  }

  // Hides every member but the one at currIdx. A member that calls Next() or
  // Load() before this group has started gets this step first, so the group's
  // start always comes before any member's replay.
  void Start() override;

  // Reveals the next member; earlier members stay visible. The index is saved
  // even past the end of the list.
  void Next();
  // Restores the saved index and shows members 0..min(currIdx, count - 1).
  void Load();

  // "LVL" + level number + object name (built by the start step).
  std::string BuildSavePrefix() const;

 private:
  void Init();
  void ShowMember(int idx);
  bool initialized_ = false;
};

}  // namespace bistro
