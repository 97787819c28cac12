#include "game/kitchen/unloader.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "game/levels/level.h"
#include "game/staff/worker_level.h"

namespace bistro {
namespace {

bool IsEmpty(const Stack& pile) { return pile.Count() == 0; }

}  // namespace

void Unloader::Start() { Setup(); }

void Unloader::OnEnable() {
  // A deactivation stopped any wait; a disabled component's wait goes on.
  waiting_ = world().routines().IsRunning(id(), kWaitRoutine);
  Setup();
  Invoke("GoToTruck", kStartDelay, &Unloader::GoToTruck);
}

void Unloader::Setup() {
  agent = GetComponent<NavMeshAgent>();
  player = GetComponent<Player>();
  upgradable = GetComponentInParent<IUpgradable>(true);
  ready_ = agent && player && player->stack;
  if (!ready_)
    Log::Error("Unloader on " + gameObject().Path() + ": " +
               (!agent    ? "no NavMeshAgent on the same object"
                : !player ? "no Player on the same object"
                          : "its Player's field stack is not set") +
               "; the worker stays where it is");

  cookers.clear();
  trucks.clear();
  if (Level* level = Level::CurrentLevel.Get()) {
    for (const Ref<ICooker>& c : level->GetCookers())
      if (auto* cooker = dynamic_cast<Cooker*>(c.Get())) cookers.emplace_back(cooker);
    for (const Ref<ITruck>& t : level->GetTrucks())
      if (auto* truck = dynamic_cast<Truck*>(t.Get())) trucks.emplace_back(truck);
  }
  if (trucks.empty())
    Log::Warn("Unloader on " + gameObject().Path() +
              ": the current level lists no trucks; the worker has nowhere to fetch from");
  UpdateLevelNum();
}

int Unloader::CurrentUpgradeIndex() const { return WorkerUpgradeIndex(upgradable.Get()); }

void Unloader::UpdateLevelNum() {
  const int i = CurrentUpgradeIndex();
  ApplyWorkerLevel(i, agent.Get(), player ? player->stack.Get() : nullptr, upgradeSpeeds, stackUpgradeSizes);
  lvlNum = i;
}

void Unloader::UpdateTarget(const Vector3& pos) {
  target = {pos.x, 0, pos.z};
  if (NavMeshAgent* walker = agent.Get()) walker->SetDestination(pos);
}

void Unloader::GoToTruck() {
  targetType = TargetType::Truck;
  if (trucks.empty()) return;
  Truck* chosen = trucks.front().Get();
  int best = 0;
  for (const Ref<Truck>& r : trucks) {
    Truck* truck = r.Get();
    if (!truck || !truck->IsActive()) continue;
    if (truck->UnloadedCount() > best) {
      best = truck->UnloadedCount();
      chosen = truck;
    }
  }
  if (chosen) UpdateTarget(chosen->GetUnloaderTarget());
}

void Unloader::GoToCooker() {
  targetType = TargetType::Cooker;
  const int n = static_cast<int>(cookers.size());
  const int start = Random::Range(0, n);
  int best = kNoCookerCount;
  int choice = 0;
  bool anyActive = false;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    Cooker* cooker = cookers[static_cast<size_t>(i)].Get();
    if (!cooker || !cooker->IsActive()) continue;
    anyActive = true;
    const Stack* raw = cooker->rawStack.Get();
    if (raw && raw->Count() < best) {
      best = raw->Count();
      choice = i;
    }
  }
  Cooker* chosen = anyActive ? cookers[static_cast<size_t>(choice)].Get() : nullptr;
  if (!chosen) {
    // One wait at a time: a worker parked at a truck asks again every frame.
    if (!waiting_) {
      waiting_ = true;
      StartCoroutine(kWaitRoutine, WaitForActiveCooker());
    }
    return;
  }
  targetCooker = chosen;
  UpdateTarget(CookerTarget(*chosen));
}

Routine Unloader::WaitForActiveCooker() {
  for (;;) {
    const bool anyActive = std::any_of(cookers.begin(), cookers.end(), [](const Ref<Cooker>& r) {
      const Cooker* c = r.Get();
      return c && c->IsActive();
    });
    co_await WaitForSeconds(kWaitPoll);
    if (anyActive) break;
  }
  waiting_ = false;
  GoToCooker();
}

Vector3 Unloader::CookerTarget(const Cooker& cooker) {
  if (Transform* t = cooker.transform().Find(kUnloaderTargetName)) return t->position();
  return cooker.transform().position();
}

void Unloader::Update() {
  Stack* carried = ready_ && player ? player->stack.Get() : nullptr;
  if (!carried || !agent) return;
  Stack& pile = *carried;
  const Vector3 pos = transform().position();
  if (math::Distance(Vector3{pos.x, 0, pos.z}, target) < kArrivalDistance) {
    Cooker* cooker = targetCooker.Get();
    if (pile.IsFull() && targetType == TargetType::Truck) {
      GoToCooker();
    } else if (targetType == TargetType::Cooker && IsEmpty(pile)) {
      GoToTruck();
      if (lvlNum != CurrentUpgradeIndex()) UpdateLevelNum();
      return;
    } else if (targetType == TargetType::Truck && IsEmpty(pile)) {
      GoToTruck();
    } else if (targetType == TargetType::Cooker && cooker &&
               (!cooker->IsActive() || (cooker->rawStack && cooker->rawStack->IsFull()))) {
      GoToCooker();
    }
  }
  if (lvlNum != CurrentUpgradeIndex()) UpdateLevelNum();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Unloader)
