#include "game/kitchen/unloader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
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
  // Runs again at each enabling, so the lists follow whichever level is current by then. Until the
  // delayed GoToTruck first runs, the target is infinitely far away and Update sees no arrival.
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

  // Cleared first because Setup runs from both OnEnable and Start and would otherwise list each
  // station twice.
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
  // The height is dropped only in the stored point, to match the flattened position in Update; the
  // agent still gets the full one.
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
  targetTruck_ = chosen;
  if (chosen) UpdateTarget(chosen->GetUnloaderTarget());
}

void Unloader::GoToCooker() {
  targetType = TargetType::Cooker;
  // The level lists a cooker per upgrade form, most of them hidden: the random
  // start is drawn among the open ones, so that chance, not where a hidden form
  // sits in the list, decides between equally empty cookers.
  std::vector<int> open;
  for (int i = 0; i < static_cast<int>(cookers.size()); ++i)
    if (const Cooker* cooker = cookers[static_cast<size_t>(i)].Get(); cooker && cooker->IsActive()) open.push_back(i);
  const int n = static_cast<int>(open.size());
  const int start = Random::Range(0, n);
  int best = kNoCookerCount;
  int choice = 0;
  for (int k = 0; k < n; ++k) {
    const int i = open[static_cast<size_t>((start + k) % n)];
    const Stack* raw = cookers[static_cast<size_t>(i)]->rawStack.Get();
    if (raw && raw->Count() < best) {
      best = raw->Count();
      choice = i;
    }
  }
  Cooker* chosen = n > 0 ? cookers[static_cast<size_t>(choice)].Get() : nullptr;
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
    // The wait comes between the test and the use of its result. A cooker that opens 0.1 s into a
    // wait is seen at 0.25 s and acted on at 0.5 s.
    co_await WaitForSeconds(kWaitPoll);
    if (anyActive) break;
  }
  // Cleared before GoToCooker, which may find the cooker closed again and could not start a new
  // wait while the flag is set.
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
  ReaimWhenStill();
  const Vector3 pos = transform().position();
  if (math::Distance(Vector3{pos.x, 0, pos.z}, target) < kArrivalDistance) {
    Cooker* cooker = targetCooker.Get();
    if (pile.IsFull() && targetType == TargetType::Truck) {
      GoToCooker();
    } else if (targetType == TargetType::Cooker && IsEmpty(pile)) {
      GoToTruck();
      if (lvlNum != CurrentUpgradeIndex()) UpdateLevelNum();
      ExchangeOnlyAtTarget();
      return;
    } else if (targetType == TargetType::Truck && IsEmpty(pile)) {
      GoToTruck();
    } else if (targetType == TargetType::Cooker && cooker &&
               (!cooker->IsActive() || (cooker->rawStack && cooker->rawStack->IsFull()))) {
      GoToCooker();
    }
  }
  if (lvlNum != CurrentUpgradeIndex()) UpdateLevelNum();
  ExchangeOnlyAtTarget();
}

void Unloader::ReaimWhenStill() {
  // The agent walks to the floor point nearest the target as things stood when
  // it was sent. A station popping in (an unlock, an upgrade) moves its
  // standing point and reshapes the floor around it for a moment: a worker
  // sent then would stand for good at a point that no longer reaches the pile.
  NavMeshAgent* walker = agent.Get();
  if (!std::isfinite(target.x) || !walker || !walker->isActiveAndEnabled() || walker->pathPending() ||
      walker->remainingDistance() > kStill) {
    stillFor_ = 0;
    return;
  }
  stillFor_ += Time::deltaTime;
  if (stillFor_ < kReaimAfter) return;
  stillFor_ = 0;
  // A closed station is left as it is: the worker parks where it stands (no open cooker) or chooses anew on arrival.
  Vector3 point = target;
  if (const Cooker* cooker = targetCooker.Get(); targetType == TargetType::Cooker && cooker && cooker->IsActive())
    point = CookerTarget(*cooker);
  else if (const Truck* truck = targetTruck_.Get(); targetType == TargetType::Truck && truck && truck->IsActive())
    point = truck->GetUnloaderTarget();
  const Vector3 ground{point.x, 0, point.z};
  const Vector3 end = walker->destination();
  if (math::Distance(ground, target) > kDrift || math::Distance(Vector3{end.x, 0, end.z}, ground) > kDrift)
    UpdateTarget(point);
}

void Unloader::ExchangeOnlyAtTarget() {
  // On its way the worker passes other stations' piles and the bin: a full
  // carrier would swap its raw food for cooked dishes there (and then stand at
  // the cooker for ever with nothing it can drop), the bin would take its load.
  const Vector3 pos = transform().position();
  const bool there = math::Distance(Vector3{pos.x, 0, pos.z}, target) < kArrivalDistance;
  if (Player* carrier = player.Get(); carrier && carrier->enabled() != there) carrier->SetEnabled(there);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Unloader)
