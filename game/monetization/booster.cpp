/*
 * Works out whether a booster is free and ties its arrow and offer to that and to the cook's
 * movements. OnEnable sets the arrow from the use counts or the permanent rule, while the triggers
 * open and close the shared offer. The use counts are only read here, from saved preferences.
 */
#include "game/monetization/booster.h"

#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "game/items/main_player.h"
#include "game/levels/level_manager.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/rv_ui_manager.h"

namespace bistro {

int Booster::CurrentLevelNumber() {
  if (LevelManager* manager = LevelManager::Instance.Get()) return manager->LevelNumber();
  return LevelManager::SavedLevelNumber();
}

bool Booster::IsFreeByUseCounts() const {
  // This rule decides alone: once a first-free booster is used, the level allowances are not
  // consulted.
  if (isFirstFree) return Prefs::GetInt(UsedKey(boosterName), 0) == 0;
  const int level = CurrentLevelNumber();
  // With an allowance of 2, saved counts of 0 and 1 are free and 2 is not.
  if (level == 0) return Prefs::GetInt(LevelUsedKey(0, boosterName), 0) < level0FreeTimes;
  if (level == 1) return Prefs::GetInt(LevelUsedKey(1, boosterName), 0) < level1FreeTimes;
  return false;
}

bool Booster::FreeByPermanentRule() const {
  const int code = FreeCode();
  // Code 0 is turned away early so that it can never match a manager whose freeCode is also 0.
  if (code == 0 || isFirstFree || CurrentLevelNumber() <= 1) return false;
  BoosterManager* manager = BoosterManager::Instance.Get();
  return manager && manager->freeCode == code;
}

int Booster::FreeCodeOfName(const std::string& name) {
  if (name == kCheese) return 1;
  if (name == kMagnet) return 2;
  if (name == kInfiniteStack) return 3;
  return 0;
}

bool Booster::IsFree() const {
  // Up to level 1 the use counts settle it; beyond that, no manager means not free.
  if (isFirstFree || CurrentLevelNumber() <= 1) return IsFreeByUseCounts();
  const BoosterManager* manager = BoosterManager::Instance.Get();
  const int code = FreeCodeOfName(boosterName);
  return manager && code != 0 && manager->freeCode == code;
}

void Booster::OnEnable() {
  // Hidden first, so an arrow left from an earlier activation does not outlive its free use.
  HideArrow();
  if (IsFreeByUseCounts() || FreeByPermanentRule()) ShowArrow();
}

void Booster::ShowArrow() {
  if (GameObject* a = arrow.Get()) a->SetActive(true);
}

void Booster::HideArrow() {
  if (GameObject* a = arrow.Get()) a->SetActive(false);
}

bool Booster::IsCook(Collider& other) const {
  MainPlayer* cook = MainPlayer::Instance.Get();
  // Searching the parents lets a collider on a child of the cook count as the cook.
  return cook && other.gameObject().GetComponentInParent<MainPlayer>() == cook;
}

void Booster::OnTriggerEnter(Collider& other) {
  if (!IsCook(other)) return;
  if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ShowUI(*this);
}

void Booster::OnTriggerExit(Collider& other) {
  if (!IsCook(other)) return;
  RVUIManager* offer = RVUIManager::Instance.Get();
  // If the offer has since moved on to another booster, leaving this one must not close it.
  if (offer && offer->booster.Get() == this) offer->HideUI(false);
}

}  // namespace bistro
