/*
 * Keeps currIdx, the visible members and the stored index in step. Start, Next and Load all pass
 * through Init, whose flag lets the hiding step run once, so a late Start cannot hide members that
 * an earlier Next revealed.
 */
#include "game/economy/upgrade_group.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/store/prefs.h"
#include "game/kitchen/station_save.h"

namespace bistro {

std::string UpgradeGroup::BuildSavePrefix() const { return LevelSavePrefix(gameObject()); }

void UpgradeGroup::Start() { Init(); }

void UpgradeGroup::Init() {
  if (initialized_) return;
  initialized_ = true;
  savePrefix = BuildSavePrefix();
  for (const Ref<GameObject>& member : upgradeGOs)
    if (GameObject* g = member.Get()) g->SetActive(false);
  ShowMember(currIdx);
}

void UpgradeGroup::ShowMember(int idx) {
  if (idx < 0 || idx >= static_cast<int>(upgradeGOs.size())) return;
  if (GameObject* g = upgradeGOs[static_cast<size_t>(idx)].Get()) g->SetActive(true);
}

void UpgradeGroup::Next() {
  Init();
  ++currIdx;
  ShowMember(currIdx);
  Prefs::SetInt(savePrefix + kCurrIdxKey, currIdx);
}

void UpgradeGroup::Load() {
  Init();
  const std::string key = savePrefix + kCurrIdxKey;
  if (!Prefs::HasKey(key)) return;
  currIdx = Prefs::GetInt(key, currIdx);
  // With a saved 5 and three members, last is 2; with an empty list it is -1 and the loop does not
  // run.
  const int last = std::min(currIdx, static_cast<int>(upgradeGOs.size()) - 1);
  for (int i = 0; i <= last; ++i) ShowMember(i);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::UpgradeGroup)
