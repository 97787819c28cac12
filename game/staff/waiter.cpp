/*
 * Runs a waiter as a loop between two kinds of target: a station to load from and a table to
 * serve. Update measures the distance to the target each frame and calls GoToCooker or GoToTable,
 * which choose the next destination; currFood, the dish being fetched, links the two choices. The
 * table search is a coroutine, and while it sets waitingForTable Update leaves the table decisions
 * to it. Stations in waiterTargetCookers are claimed and score nothing for another choice.
 */
#include "game/staff/waiter.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "game/levels/level.h"
#include "game/staff/worker_level.h"

namespace bistro {
namespace {

GameObject* ObjectOf(ITable* table) { return table ? table->GetGameObject() : nullptr; }

// Gives 0 for no food and for a food nobody ordered. The const_cast only serves to build the map's
// key type; the food is not changed.
int CountOf(const OrderMap& orders, const Food* food) {
  if (!food) return 0;
  auto it = orders.find(Ref<Food>(const_cast<Food*>(food)));
  return it == orders.end() ? 0 : it->second;
}

}  // namespace

void Waiter::OnEnable() {
  Setup();
  Invoke("GoToCooker", kStartDelay, &Waiter::GoToCooker);
}

void Waiter::Start() { Setup(); }

void Waiter::Setup() {
  agent = GetComponent<NavMeshAgent>();
  player = GetComponent<Player>();
  upgradable = GetComponentInParent<IUpgradable>(true);
  // While this is false Update returns at once, so the waiter makes no per-frame decisions.
  ready_ = agent && player && player->stack;
  if (!ready_)
    Log::Error("Waiter on " + gameObject().Path() + ": " +
               (!agent    ? "no NavMeshAgent on the same object"
                : !player ? "no Player on the same object"
                          : "its Player's field stack is not set") +
               "; the waiter stays where it is");
  // Wherever the waiter stands at setup becomes the place it returns to while no table wants its
  // load.
  waitPos = transform().position();

  // Setup runs from both OnEnable and Start, so the lists are emptied first; otherwise every entry
  // would be there twice.
  cookers.clear();
  tables.clear();
  garbageCans.clear();
  waiterPickups.clear();
  if (Level* level = Level::CurrentLevel.Get()) {
    for (const Ref<ICooker>& c : level->GetCookers())
      if (auto* cooker = dynamic_cast<Cooker*>(c.Get())) cookers.emplace_back(cooker);
    for (ITable* t : level->GetITables()) tables.emplace_back(t);
    for (const Ref<GarbageCan>& g : level->GetGarbageCans())
      if (g) garbageCans.push_back(g);
    for (WaiterPickup* p : level->GetWaiterPickups()) waiterPickups.emplace_back(p);
  }
  if (waiterPickups.empty() && !warnedEmpty_) {
    warnedEmpty_ = true;
    Log::Warn("Waiter on " + gameObject().Path() +
              ": the current level lists no cooker or drink machine; the waiter has nothing to load from");
  }
  UpdateLevelNum();
}

int Waiter::CurrentUpgradeIndex() const {
  // Asked every frame: the pad's interface is found again only when its object changes.
  if (Object* o = upgradable.object(); o != padObject_) {
    padObject_ = o;
    pad_ = upgradable.Get();
  }
  return WorkerUpgradeIndex(pad_);
}

// lvlNum records the index last applied. Update compares it with the current one, so speed and
// stack size are applied again only after a change.
void Waiter::UpdateLevelNum() {
  const int i = CurrentUpgradeIndex();
  ApplyWorkerLevel(i, agent.Get(), player ? player->stack.Get() : nullptr, upgradeSpeeds, stackUpgradeSizes);
  lvlNum = i;
}

void Waiter::WalkTo(const Vector3& pos) {
  NavMeshAgent* walker = agent.Get();
  if (!walker || !walker->isActiveAndEnabled()) return;
  // Asked again for where it already goes (a choice that chose the same): no new path.
  if (walker->destination() == pos && (walker->pathPending() || walker->hasPath())) return;
  walker->SetDestination(pos);
}

// The target is stored at height 0, while the agent gets the full position. The carrier stays off
// until Update finds the waiter close enough and switches it on.
void Waiter::UpdateTarget(const Vector3& pos) {
  target = {pos.x, 0, pos.z};
  WalkTo(pos);
  if (Player* carrier = player.Get()) carrier->SetEnabled(false);
}

// Adds up the open orders of all tables by food: two tables wanting 2 and 1 of the same dish give
// 3. Counts below 1 are left out.
OrderMap Waiter::GetFoodOrdersDict() const {
  OrderMap totals;
  for (const Ref<ITable>& r : tables) {
    ITable* t = r.Get();
    if (!t) continue;
    for (const auto& [food, count] : t->GetOrders())
      if (count >= 1 && food) totals[food] += count;
  }
  return totals;
}

// Lists each ordered food once, in the order first met. IGoToTable only needs to know whether the
// list is empty.
std::vector<Food*> Waiter::GetFoodOrders() const {
  std::vector<Food*> out;
  for (const Ref<ITable>& r : tables) {
    ITable* t = r.Get();
    if (!t) continue;
    for (const auto& [food, count] : t->GetOrders()) {
      Food* f = food.Get();
      if (count >= 1 && f && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
  }
  return out;
}

int Waiter::GetMatchFoodOrderCount(ITable* t) const { return t ? CountOf(t->GetOrders(), currFood.Get()) : 0; }

// Compares food types, not Food objects, because stack items carry only the type.
int Waiter::GetStackCurrFoodCount(const Stack& stack) const {
  const Food* food = currFood.Get();
  if (!food) return 0;
  int n = 0;
  for (const Ref<StackItem>& r : stack.stackItems)
    if (const StackItem* item = r.Get(); item && item->itemType == ItemType::Cooked && item->foodType == food->foodType)
      ++n;
  return n;
}

// Orders are looked up by Food object but items know only a type, so this finds a station serving
// that type and takes its Food. The first cooked item with such a station decides; if there is
// none, currFood stays as it was.
void Waiter::FollowLoad(const Stack& pile) {
  for (const Ref<StackItem>& r : pile.stackItems) {
    const StackItem* item = r.Get();
    if (!item || item->itemType != ItemType::Cooked) continue;
    for (const Ref<WaiterPickup>& p : waiterPickups)
      if (Food* food = p ? p->GetFood() : nullptr; food && food->foodType == item->foodType) {
        currFood = food;
        return;
      }
  }
}

void Waiter::GoToCooker() {
  targetType = TargetType::Cooker;
  if (Player* carrier = player.Get()) carrier->canPickup = false;

  auto& claims = waiterTargetCookers;
  // Its own claim goes first, or the waiter would be barred from choosing the same station again.
  // Claims on stations that no longer exist are dropped too.
  if (auto own = std::find(claims.begin(), claims.end(), currCooker); own != claims.end()) claims.erase(own);
  claims.erase(std::remove_if(claims.begin(), claims.end(), [](const Ref<WaiterPickup>& r) { return !r; }),
               claims.end());

  if (waiterPickups.empty()) {
    currCooker = nullptr;
    return;
  }
  const OrderMap totals = GetFoodOrdersDict();
  size_t best = 0;
  int bestCount = 0;
  for (size_t i = 0; i < waiterPickups.size(); ++i) {
    WaiterPickup* station = waiterPickups[i].Get();
    if (!station || !station->IsActive()) continue;
    const int wanted = CountOf(totals, station->GetFood());
    // A station scores what is both ready and ordered: 3 ready with 5 ordered gives 3, and 6 ready
    // with 2 ordered gives 2, so the first wins. On a tie the earlier station stays chosen.
    const int c = std::min(station->GetReadyItemsCount(), wanted);
    const bool claimed = std::find(claims.begin(), claims.end(), station) != claims.end();
    if (c > bestCount && !claimed) {
      best = i;
      bestCount = c;
    }
  }
  // If nothing scored, best is still 0 and the waiter heads for the first station in the list,
  // whether or not it is claimed, and waits there.
  WaiterPickup* chosen = waiterPickups[best].Get();
  currCooker = chosen;
  if (!chosen) {
    currFood = nullptr;
    return;
  }
  currFood = chosen->GetFood();
  UpdateTarget(chosen->GetWaiterTarget());
  claims.emplace_back(chosen);
}

void Waiter::GoToTable() {
  // One search at a time: a new one replaces a running one.
  StopCoroutine(kSearchRoutine);
  StartCoroutine(kSearchRoutine, IGoToTable());
}

// Draws at random among the active tables that still want currFood, so waiters carrying the same
// dish need not all go to one table. Null means that no table wants it now.
ITable* Waiter::FindMatchingTable() const {
  std::vector<ITable*> matching;
  for (const Ref<ITable>& r : tables) {
    ITable* t = r.Get();
    GameObject* g = ObjectOf(t);
    if (g && g->activeInHierarchy() && GetMatchFoodOrderCount(t) > 0) matching.push_back(t);
  }
  if (matching.empty()) return nullptr;
  return matching[static_cast<size_t>(Random::Range(0, static_cast<int>(matching.size())))];
}

// Aims at a point kTableOffset from the table on the waiter's side, moved onto the nav mesh.
// Without a mesh point nearby it falls back to the table's own position.
Vector3 Waiter::TableDestination(ITable& table) const {
  GameObject* g = table.GetGameObject();
  const Vector3 station = g ? g->transform().position() : transform().position();
  const Vector3 near = math::MoveTowards(station, transform().position(), kTableOffset);
  NavMeshHit hit;
  if (const NavMesh* nav = world().FindSystem<NavMesh>(); nav && nav->SamplePosition(near, kNavSampleDistance, hit))
    return hit.position;
  return station;
}

void Waiter::DiscardLoad() {
  Player* carrier = player.Get();
  Stack* pile = carrier ? carrier->stack.Get() : nullptr;
  if (!pile) return;
  // RemoveTopItem takes the entry off the list too, dead entries included:
  // a pile left holding destroyed items would count as full for ever.
  while (pile->Count() > 0)
    if (StackItem* item = pile->RemoveTopItem()) world().Destroy(&item->gameObject());
  pile->UpdateStackVisuals();
  if (IHumanoidAnimationControl* pose = carrier->humanoidAnimationControl.Get()) pose->StopUpperBodyAction();
}

// Polls until a table wants the load. If there are orders but none for this dish once
// kDiscardAfter has passed, the load is destroyed and the waiter fetches another. With no orders
// at all it keeps the load, but the clock runs on, so a later order for a different dish can cause
// the discard at once.
Routine Waiter::IGoToTable() {
  targetType = TargetType::Table;
  if (Player* carrier = player.Get()) carrier->canPickup = false;
  const double started = Time::timeAsDouble;
  for (;;) {
    ITable* matching = FindMatchingTable();
    if (!GetFoodOrders().empty()) {
      if (matching) {
        // Has to be cleared on both ways out, or Update would go on skipping its table branch.
        waitingForTable = false;
        targetTable = matching;
        UpdateTarget(TableDestination(*matching));
        co_return;
      }
      if (countdown::Reached(Time::timeAsDouble - started, kDiscardAfter)) {
        waitingForTable = false;
        DiscardLoad();
        GoToCooker();
        co_return;
      }
    }
    waitingForTable = true;
    // WalkTo rather than UpdateTarget: the walk back leaves target and the carrier's state alone.
    WalkTo(waitPos);
    co_await WaitForSeconds(kSearchPoll);
  }
}

void Waiter::Update() {
  Player* carrier = ready_ ? player.Get() : nullptr;
  Stack* pile = carrier ? carrier->stack.Get() : nullptr;
  if (!pile) return;
  if (WaiterPickup* station = targetType == TargetType::Cooker ? currCooker.Get() : nullptr) {
    // A station that moves (an upgrade's new form popping in, scaled) moves
    // its loading point: aim at where it is now.
    if (const Vector3 now = station->GetWaiterTarget(); math::Distance(Vector3{now.x, 0, now.z}, target) > kRetarget)
      UpdateTarget(now);
  }
  // Measured after the correction above, so a station that has just moved is judged by its new
  // loading point.
  const float distance = math::Distance(transform().position(), target);
  if (targetType == TargetType::Cooker) {
    WaiterPickup* station = distance < kLoadDistance ? currCooker.Get() : nullptr;
    if (station && pile->Count() == 0 && station->GetTotalItemsCount() == 0) {
      // Nothing carried and nothing here yet: no table wants an empty load. It waits with
      // its hands off (the first item alone would send it off with one) and chooses again
      // each frame, so it goes as soon as a station has something ready (choosing the
      // same station asks the agent for no new path).
      carrier->SetEnabled(false);
      carrier->canPickup = false;
      GoToCooker();
    } else if (distance < kLoadDistance) {
      carrier->SetEnabled(true);
      carrier->canPickup = true;
      // Leaves with what it could get: at a station holding 2 items, a waiter with room for 4 goes
      // once both are taken.
      if (pile->IsFull() || !station || station->GetTotalItemsCount() == 0) {
        GoToTable();
      } else if (!station->IsActive()) {
        GoToCooker();
      }
    } else if (pile->Count() == 0) {
      // Still on the way and empty-handed, it chooses again every frame and can switch to a
      // station with more to fetch.
      GoToCooker();
    }
  } else if (!waitingForTable) {
    if (distance < kDeliverDistance) {
      const int c = GetMatchFoodOrderCount(targetTable.Get());
      // A disabled component gets no trigger calls here: the carrier must be on to hand over.
      carrier->SetEnabled(true);
      carrier->canPickup = true;
      // Tested first because an empty pile also has a food count of 0 and would otherwise start a
      // table search. When none of these cases holds, the waiter stays and goes on handing over.
      if (pile->Count() == 0) {
        GoToCooker();
      } else if (GetStackCurrFoodCount(*pile) == 0) {
        // Passing another station's pile on the way, the carrier took what that
        // pile gives: serve what is carried, not the dish that was fetched.
        FollowLoad(*pile);
        GoToTable();
      } else if (c == 0) {
        GoToTable();
      }
    } else if (pile->Count() == 0) {
      // The load was lost on the way, so there is nothing to deliver.
      GoToCooker();
    }
  }
  if (lvlNum != CurrentUpgradeIndex()) UpdateLevelNum();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Waiter)
