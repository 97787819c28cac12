/*
 * Holds the gem and star balances in memory and writes a balance to Prefs whenever an Add or Use
 * call changes it. Instance() returns the claimed profile or finds or creates one in the current
 * world, and gives null when there is no world.
 */
#include "game/economy/player_profile.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/singleton.h"
#include "engine/store/prefs.h"

namespace bistro {

PlayerProfile* PlayerProfile::Instance() {
  if (PlayerProfile* p = instance_.Get()) return p;
  World* world = World::Current();
  if (!world) return nullptr;
  return world->FindOrCreate<PlayerProfile>("PlayerProfile");
}

void PlayerProfile::Awake() {
  if (!ClaimInstance(instance_, this)) return;
  // A negative saved balance is read as 0.
  gems_ = std::max(0, Prefs::GetInt(kGemsKey, 0));
  stars_ = kStartStars;
}

void PlayerProfile::AddGems(int amt) {
  gems_ += amt;
  Prefs::SetInt(kGemsKey, gems_);
}

bool PlayerProfile::UseGems(int amt) {
  // Spending the exact balance is allowed: 5 gems minus 5 leaves 0.
  if (gems_ - amt < 0) return false;
  gems_ -= amt;
  Prefs::SetInt(kGemsKey, gems_);
  return true;
}

void PlayerProfile::AddStars(int amt) {
  stars_ += amt;
  Prefs::SetInt(kStarsKey, stars_);
}

bool PlayerProfile::UseStars(int amt) {
  if (stars_ - amt < 0) return false;
  stars_ -= amt;
  Prefs::SetInt(kStarsKey, stars_);
  return true;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::PlayerProfile)
