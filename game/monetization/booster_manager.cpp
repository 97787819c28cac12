/*
 * Runs the booster cycle on two countdowns: waitTimer while currBooster resolves to a live object,
 * spawnTimer while it does not. When spawnTimer runs out, SpawnBooster asks GetBooster for a
 * template and NearestSpawnPoint for a place, and the copy becomes currBooster. A booster's
 * GiveBooster reports back through ReportUse, ReportBooster or SetCheeseBoosterDeactive, and
 * coroutines end the block or the hiding once the effect time is over. usedBoosters holds the
 * names kept out of the draw, listCheeseBooster the cheese boosters that are removed together.
 */
#include "game/monetization/booster_manager.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/store/prefs.h"
#include "game/items/main_player.h"
#include "game/monetization/booster.h"
#include "game/monetization/booster_holder.h"

namespace bistro {

void BoosterManager::Awake() {
  Instance = this;
  // A nonzero mark saved for this level means no free kind; otherwise 1, 2 or 3 is drawn, as the
  // upper bound 4 is left out.
  freeCode = Prefs::GetInt(Booster::LevelUsedKey(Booster::CurrentLevelNumber()), 0) != 0 ? 0 : Random::Range(1, 4);
}

void BoosterManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void BoosterManager::Start() {
  waitTimer = static_cast<float>(defaultWaitTime);
  spawnTimer = static_cast<float>(defaultSpawnTime);
  if (BoosterHolder* holder = BoosterHolder::Instance.Get(); holder && Booster::CurrentLevelNumber() >= 1)
    boosters = holder->boosters5;
  if (!areBoostersEnabled) gameObject().SetActive(false);
}

void BoosterManager::Update() {
  if (currBooster.Get()) {
    waitTimer -= Time::deltaTime;
    // waitTimer keeps falling while the offer is open and may pass 0; the removal just waits for
    // isUIOpen to clear.
    if (waitTimer <= 0 && !isUIOpen) {
      world().Destroy(currBooster.Get());
      currBooster = nullptr;
      spawnTimer = static_cast<float>(defaultSpawnTime);
    }
    return;
  }
  spawnTimer -= Time::deltaTime;
  if (spawnTimer <= 0) SpawnBooster();
}

bool BoosterManager::IsUsed(const std::string& name) const {
  return std::find(usedBoosters.begin(), usedBoosters.end(), name) != usedBoosters.end();
}

GameObject* BoosterManager::GetBooster() {
  if (boosters.empty() || usedBoosters.size() >= boosters.size()) return nullptr;
  const int count = static_cast<int>(boosters.size());
  // The search starts at a random slot and wraps round: with 4 templates and start 2 it tries 2,
  // 3, 0, 1, passing over empty slots and names in use.
  int start = Random::Range(0, count);
  if (firstBooster) {
    firstBooster = false;
    start = 0;
  }
  for (int i = 0; i < count; ++i) {
    GameObject* candidate = boosters[static_cast<size_t>((start + i) % count)].Get();
    if (!candidate) continue;
    const Booster* b = candidate->GetComponent<Booster>();
    if (b && !IsUsed(b->boosterName)) return candidate;
  }
  return nullptr;
}

Transform* BoosterManager::NearestSpawnPoint(const Vector3& from) const {
  Transform* best = nullptr;
  float bestDistance = 0;
  for (const Ref<Transform>& r : spawnPositions) {
    Transform* point = r.Get();
    if (!point) continue;
    const float d = math::Distance(point->position(), from);
    if (!best || d < bestDistance) {
      best = point;
      bestDistance = d;
    }
  }
  return best;
}

void BoosterManager::SpawnBooster() {
  if (GameObject* old = currBooster.Get()) world().Destroy(old);
  currBooster = nullptr;
  hasExtendedWaitTime = false;
  GameObject* pick = GetBooster();
  // Returning here leaves spawnTimer as it was, so after a call from Update, where it is 0 or
  // less, the draw is retried next frame.
  if (!pick) return;
  MainPlayer* cook = MainPlayer::Instance.Get();
  Transform* point = NearestSpawnPoint(cook ? cook->transform().position() : Vector3{0, 0, 0});
  if (!point) return;
  // CancelBooster can be called from inside Instantiate, before currBooster is set; without the
  // flag the cancelled copy would still be stored below as the current booster.
  spawning_ = true;
  cancelledInSpawn_ = false;
  GameObject* copy = world().Instantiate(*pick, point->position(), pick->transform().rotation());
  spawning_ = false;
  if (cancelledInSpawn_) {
    // It gave itself up as it appeared (a free upgrade with nothing to upgrade): draw again next frame.
    spawnTimer = 0;
    return;
  }
  currBooster = copy;
  waitTimer = static_cast<float>(defaultWaitTime);
  spawnTimer = static_cast<float>(defaultSpawnTime);
}

void BoosterManager::ForgetCurrent() { currBooster = nullptr; }

void BoosterManager::ReportUse(float useTime, const std::string& boosterName) {
  ForgetCurrent();
  spawnTimer = static_cast<float>(defaultSpawnTime);
  usedBoosters.push_back(boosterName);
  // Owner and name are passed by value, since the coroutine outlives this call and a reference to
  // boosterName could dangle. One entry goes per timer, so a name pushed twice stays blocked until
  // the second timer ends.
  StartCoroutine([](Ref<BoosterManager> owner, float wait, std::string name) -> Routine {
    co_await WaitForSeconds(wait);
    if (BoosterManager* m = owner.Get()) {
      auto it = std::find(m->usedBoosters.begin(), m->usedBoosters.end(), name);
      if (it != m->usedBoosters.end()) m->usedBoosters.erase(it);
    }
  }(Ref<BoosterManager>(this), useTime, boosterName));
}

void BoosterManager::ReportUse(float) {
  ForgetCurrent();
  spawnTimer = static_cast<float>(defaultSpawnTime);
}

void BoosterManager::ReportBooster(Booster& booster, float time) {
  StartCoroutine([](Ref<Booster> shown, float wait) -> Routine {
    co_await WaitForSeconds(wait);
    Booster* b = shown.Get();
    if (!b) co_return;
    b->gameObject().SetActive(true);
    // The offer shrank the model to nothing when it was taken; give it its size back.
    if (GameObject* visual = b->visualGO.Get()) visual->transform().SetLocalScale({1, 1, 1});
  }(Ref<Booster>(&booster), time));
}

void BoosterManager::ReportBoosterUIClose() {
  isUIOpen = false;
  if (!hasExtendedWaitTime) {
    hasExtendedWaitTime = true;
    // On the first close this replaces whatever time was left: 40 s become 5, and so do -10. Later
    // closes leave waitTimer alone.
    waitTimer = kGraceAfterClose;
  }
}

void BoosterManager::CancelBooster() {
  if (spawning_) cancelledInSpawn_ = true;
  currBooster = nullptr;
  spawnTimer = 0;
}

void BoosterManager::CreateBoosterImmediately() {
  spawnTimer = 0;
  waitTimer = static_cast<float>(defaultWaitTime);
  if (GameObject* b = currBooster.Get()) world().Destroy(b);
  currBooster = nullptr;
}

void BoosterManager::DisableBoosters() {
  gameObject().SetActive(false);
  // Static, so it outlasts this manager: one in a scene loaded later switches itself off in Start.
  areBoostersEnabled = false;
}

void BoosterManager::RegisterCheeseBooster(Booster& b) { listCheeseBooster.push_back(&b); }

void BoosterManager::UnRegisterCheeseBooster(Booster& b) {
  std::erase_if(listCheeseBooster, [&b](const Ref<Booster>& r) { return r.Get() == &b || !r.Get(); });
  world().Destroy(&b.gameObject());
}

void BoosterManager::SetCheeseBoosterDeactive(float time) {
  for (const Ref<Booster>& r : listCheeseBooster)
    if (Booster* b = r.Get()) world().Destroy(&b->gameObject());
  listCheeseBooster.clear();
  StartCoroutine("CheeseBoosterDeactive", [](Ref<BoosterManager> owner, float wait) -> Routine {
    co_await WaitForSeconds(wait);
    BoosterManager* m = owner.Get();
    if (!m) co_return;
    // The list was emptied before the wait, so this reaches the cheese boosters registered since
    // then.
    for (const Ref<Booster>& r : m->listCheeseBooster)
      if (Booster* b = r.Get()) b->gameObject().SetActive(true);
    m->CheeseBoosterFinishCallback.Invoke();
  }(Ref<BoosterManager>(this), time));
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::BoosterManager)
