/*
 * Keeps lists of pointers to the components the bot looks at, and decides on each Refresh whether
 * they still hold. BotSceneWatch, a system living in the world, counts destroyed objects and
 * joined components; UpToDate compares its identity and joined count with those saved by the last
 * Walk, then checks the ids in watched_. A mismatch makes Walk clear everything and list the world
 * again. Spot, PoolOn, GuardedBy, Improves and CountOf fill their caches on demand between walks,
 * and the first three add what they found to watched_. Call Refresh before using the lists, since
 * that is where the loss of a listed object is noticed.
 */
#include "app/bot/bot_scene.h"

#include "app/bot/bot_view.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "game/customers/customer.h"
#include "game/customers/table.h"
#include "game/customers/table_link.h"
#include "game/economy/coin_group.h"
#include "game/economy/unlock_area.h"
#include "game/economy/carry_pad.h"
#include "game/economy/tips_upgradable.h"
#include "game/economy/upgradable.h"
#include "game/items/garbage_can.h"
#include "game/items/stack.h"
#include "game/items/item_pool.h"
#include "game/items/main_player.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/staff/waiter.h"

namespace bistro::app {
namespace {

// One bit per kind, because a component type can be several at once. A capsule collider has
// kCapsule and kCollider, 128 + 16384 = 16512; masking with kListed leaves 128, so a walk lists it
// as a capsule. A new listed kind has to take a bit below kCollider and widen kListed with it.
enum Kind : uint32_t {
  kCooker = 1u << 0,
  kDrinkMachine = 1u << 1,
  kTruck = 1u << 2,
  kPool = 1u << 3,
  kGarbageCan = 1u << 4,
  kTable = 1u << 5,
  kCoinGroup = 1u << 6,
  kCapsule = 1u << 7,
  kUnlockArea = 1u << 8,
  kUpgradePad = 1u << 9,
  kCook = 1u << 10,
  kWaiter = 1u << 11,
  kCarryPad = 1u << 12,
  kTipsPad = 1u << 13,
  kListed = (1u << 14) - 1,  // what a walk lists or watches
  kCollider = 1u << 14,      // any collider: a trigger volume of something listed, when on its object
};

}  // namespace

// Tells the scene when something of a listed kind joins the world and when an object goes;
// one per world, made by the first Refresh on it.
class BotSceneWatch : public WorldSystem {
 public:
  BotSceneWatch() : serial(++lastSerial) {}
  void OnObjectDestroyed(GameObject&) override { ++destroyed; }
  void OnComponentAdded(Component& c) override {
    // A plain collider counts only when its object already holds something listed. The opposite
    // order needs no extra test: a listed component added after its collider counts by itself, so
    // the lists are remade either way.
    const uint32_t k = KindsOf(c);
    if ((k & kListed) || ((k & kCollider) && HoldsListed(c.gameObject()))) ++joined;
  }

  // What a component can be cast to depends on its type alone: worked out once per type.
  // Keyed by the type's own record: a type seen under two records is only worked out twice.
  uint32_t KindsOf(Component& c) {
    const std::type_info* type = &typeid(c);
    // The record's address picks one of 64 slots, with the low four bits dropped first. Two types
    // may share a slot and push each other out; the pointer test below catches that, and the
    // answer then comes from kinds_.
    KindSlot& slot = recentKinds_[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return slot.kinds;
    if (auto it = kinds_.find(type); it != kinds_.end()) {
      slot = {type, it->second};
      return it->second;
    }
    // The tests are independent, with no else, so the bits add up. A type that matches none is
    // stored as 0 too, which spares it the whole row of casts next time.
    uint32_t k = 0;
    if (dynamic_cast<Cooker*>(&c)) k |= kCooker;
    if (dynamic_cast<DrinkMachine*>(&c)) k |= kDrinkMachine;
    if (dynamic_cast<Truck*>(&c)) k |= kTruck;
    if (dynamic_cast<ItemPool*>(&c)) k |= kPool;
    if (dynamic_cast<GarbageCan*>(&c)) k |= kGarbageCan;
    if (dynamic_cast<ITable*>(&c)) k |= kTable;
    if (dynamic_cast<CoinGroup*>(&c)) k |= kCoinGroup;
    if (dynamic_cast<CapsuleCollider*>(&c)) k |= kCapsule;
    if (dynamic_cast<UnlockArea*>(&c)) k |= kUnlockArea;
    if (dynamic_cast<Upgradable*>(&c)) k |= kUpgradePad;
    if (dynamic_cast<CarryPad*>(&c)) k |= kCarryPad;
    if (dynamic_cast<TipsUpgradable*>(&c)) k |= kTipsPad;
    if (dynamic_cast<MainPlayer*>(&c)) k |= kCook;
    if (dynamic_cast<Waiter*>(&c)) k |= kWaiter;
    if (dynamic_cast<Collider*>(&c)) k |= kCollider;
    kinds_.emplace(type, k);
    slot = {type, k};
    return k;
  }

  const uint64_t serial;  // tells a new world at the same address from the old one
  uint64_t destroyed = 0;  // objects gone, ever
  uint64_t joined = 0;     // components of a listed kind (or their volumes) joined, ever

 private:
  // Goes through KindsOf for each neighbour, so it can add types to the cache while the caller is
  // still deciding about its own component.
  bool HoldsListed(GameObject& object) {
    for (const auto& other : object.components())
      if (KindsOf(*other) & kListed) return true;
    return false;
  }

  std::unordered_map<const std::type_info*, uint32_t> kinds_;  // per component type: what the bot lists it as
  struct KindSlot {
    const std::type_info* type = nullptr;
    uint32_t kinds = 0;
  };
  KindSlot recentKinds_[64];  // in front of kinds_: a walk asks about the same few types over and over
  // Shared by all watches and raised before use, so serials start at 1 and a BotScene's initial
  // watchSerial_ of 0 matches none of them.
  static inline uint64_t lastSerial = 0;
};

// Drops the caches together with the lists, since their keys are plain pointers into the same
// world. With world_ null the next UpToDate fails at its first test. walks_ is kept, so it counts
// across clears.
void BotScene::Clear() {
  cookers.clear();
  drinkMachines.clear();
  trucks.clear();
  pools.clear();
  garbageCans.clear();
  tables.clear();
  coinGroups.clear();
  coinGroupNames.clear();
  capsules.clear();
  unlockAreas.clear();
  upgradePads.clear();
  carryPads.clear();
  tipsPads.clear();
  waiters.clear();
  spots_.clear();
  poolOn_.clear();
  guarded_.clear();
  improved_.clear();
  counts_.clear();
  watched_.clear();
  world_ = nullptr;
  watch_ = nullptr;
}

bool BotScene::UpToDate(World& world) const {
  if (world_ != &world) return false;
  const auto* watch = world.FindSystem<BotSceneWatch>();
  // The serial backs up the pointer test, because a new watch can be allocated where an old one
  // stood. The destroyed count is left out on purpose: it also rises for items and coins, which
  // should not cause a walk.
  if (!watch || watch != watch_ || watch->serial != watchSerial_ || watch->joined != joined_) return false;
  // The stored pointer is only compared, not followed, so it may already dangle here. Looking up
  // the id tells whether that same object is still alive, even if its address has been reused.
  for (const auto& [object, id] : watched_)
    if (Object::Find(id) != object) return false;
  return true;
}

bool BotScene::Refresh(World& world) {
  if (UpToDate(world)) return false;
  Walk(world);
  return true;
}

void BotScene::Walk(World& world) {
  Clear();
  ++walks_;
  // The watch is fetched, and its count saved, before the search starts. Anything that joins
  // afterwards raises the count above joined_ and leads to another walk.
  auto& watch = world.GetSystem<BotSceneWatch>();
  watchSerial_ = watch.serial;
  joined_ = watch.joined;
  watch_ = &watch;
  world_ = &world;
  for (Component* c : world.FindObjectsOfType<Component>(true)) {
    // Colliders of no listed kind drop out here; Spot collects them later, for the objects it is
    // asked about.
    const uint32_t k = watch.KindsOf(*c) & kListed;
    if (k == 0) continue;
    Watch(c);
    if (k & kCooker) cookers.push_back(static_cast<Cooker*>(c));
    if (k & kDrinkMachine) drinkMachines.push_back(static_cast<DrinkMachine*>(c));
    if (k & kTruck) trucks.push_back(static_cast<Truck*>(c));
    if (k & kPool) pools.push_back(static_cast<ItemPool*>(c));
    if (k & kGarbageCan) garbageCans.push_back(static_cast<GarbageCan*>(c));
    if (k & kTable) {
      TableEntry t;
      t.component = c;
      t.table = dynamic_cast<ITable*>(c);
      t.dining = dynamic_cast<const Table*>(t.table);
      if (GameObject* object = t.table->GetGameObject()) {
        Watch(object);
        // These pools are usually in the pools list as well and so get watched twice, which costs
        // one more id check and changes nothing else.
        for (ItemPool* p : object->GetComponentsInChildren<ItemPool>(true)) {
          Watch(p);
          t.pools.push_back(p);
        }
      }
      tables.push_back(std::move(t));
    }
    if (k & kCoinGroup) {
      auto* group = static_cast<CoinGroup*>(c);
      coinGroups.push_back(group);
      // Every group is called "CoinGroup": the object id tells them apart.
      coinGroupNames.push_back(group->gameObject().Path() + "#" + std::to_string(group->gameObject().id().index));
    }
    if (k & kUnlockArea) unlockAreas.push_back(static_cast<UnlockArea*>(c));
    if (k & kUpgradePad) upgradePads.push_back(static_cast<Upgradable*>(c));
    if (k & kCarryPad) carryPads.push_back(static_cast<CarryPad*>(c));
    if (k & kTipsPad) tipsPads.push_back(static_cast<TipsUpgradable*>(c));
    if (k & kWaiter) waiters.push_back(static_cast<Waiter*>(c));
    if (k & kCapsule) {
      auto* body = static_cast<CapsuleCollider*>(c);
      capsules.push_back({body, body->GetComponent<MainPlayer>() != nullptr, body->GetComponent<Customer>(),
                          body->GetComponent<NavMeshAgent>()});
    }
  }
}

// The map returned lives in counts_, so the reference holds until the next walk or Clear, but a
// later call for the same pile and type may rewrite it. With two raw items of different dishes and
// one cooked item on the pile, asking for Raw gives one entry, kAnyRaw with 2. A null pile gives a
// shared empty map.
const std::map<FoodType, int>& BotScene::CountOf(const Stack* pile, ItemType type) {
  static const std::map<FoodType, int> kNone;
  if (!pile) return kNone;
  PileCount& entry = counts_[{pile, type}];
  // An item destroyed on the pile empties its Ref without the pile's own change count having to
  // move, so the world's count of destroyed objects is part of the test. Without a watch there is
  // no such count, and each call counts afresh.
  const uint64_t gone = watch_ ? watch_->destroyed : 0;
  if (watch_ && entry.pile == pile->id() && entry.changes == pile->changes() && entry.gone == gone)
    return entry.counts;
  entry.pile = pile->id();
  entry.changes = pile->changes();
  entry.gone = gone;
  entry.counts.clear();
  for (const Ref<StackItem>& r : pile->stackItems)
    if (const StackItem* item = r.Get(); item && item->itemType == type)
      ++entry.counts[type == ItemType::Raw ? kAnyRaw : item->foodType];
  return entry.counts;
}

// The reference stays good while other spots are added, since an unordered_map does not move its
// elements, but not past the next walk. The object and its colliders are watched because the map
// is keyed by address: once one is gone, the next Refresh drops the entry.
BotScene::SpotEntry& BotScene::Spot(const GameObject& object) {
  auto it = spots_.find(&object);
  if (it != spots_.end()) return it->second;
  SpotEntry s;
  s.name = object.Path();
  Watch(&object);
  for (const Collider* c : object.GetComponents<Collider>()) {
    Watch(c);
    s.colliders.push_back(c);
  }
  return spots_.emplace(&object, std::move(s)).first->second;
}

namespace {

// 0 box, 1 sphere, 2 capsule, 3 anything else.
int ShapeKind(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return 0;
  if (dynamic_cast<const SphereCollider*>(&c)) return 1;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return 2;
  return 3;
}

// Reads the numbers that, with the transforms, are compared to tell whether bounds can be reused.
// Unused places are zero so that whole arrays compare equal. `kind` has to be ShapeKind's answer
// for this same collider, because the casts are unchecked.
std::array<float, 6> SizesOf(const Collider& c, int kind) {
  const Vector3& m = c.center;
  switch (kind) {
    case 0: {
      const auto& box = static_cast<const BoxCollider&>(c);
      return {m.x, m.y, m.z, box.size.x, box.size.y, box.size.z};
    }
    case 1:
      return {m.x, m.y, m.z, static_cast<const SphereCollider&>(c).radius, 0, 0};
    case 2: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return {m.x, m.y, m.z, cap.radius, cap.height, static_cast<float>(cap.direction)};
    }
    default:
      return {m.x, m.y, m.z, 0, 0, 0};
  }
}

}  // namespace

// Keeps the bounds of one collider per spot, so asking in turn for two colliders of one object
// reads both again each time.
void BotScene::Bounds(SpotEntry& spot, const Collider& collider, Vector3& min, Vector3& max) {
  // The pointer is tested first because spot.kind describes the collider read last, and SizesOf
  // casts by it. A fresh spot has a null boundsOf and so fails here.
  bool same = spot.boundsOf == &collider && SizesOf(collider, spot.kind) == spot.sizes;
  size_t depth = 0;
  for (const Transform* t = &collider.transform(); same && t; t = t->parent(), ++depth) {
    if (depth >= spot.chain.size()) {
      same = false;
      break;
    }
    const SpotEntry::Link& l = spot.chain[depth];
    same = l.transform == t && l.position == t->localPosition() && l.rotation == t->localRotation() &&
           l.scale == t->localScale();
  }
  // The depth test catches a chain that has become shorter: with three links saved and only two
  // transforms walked, each compared link matched but the parents differ.
  if (!same || depth != spot.chain.size()) {
    collider.WorldBounds(spot.min, spot.max);
    spot.boundsOf = &collider;
    spot.kind = ShapeKind(collider);
    spot.sizes = SizesOf(collider, spot.kind);
    spot.chain.clear();
    for (const Transform* t = &collider.transform(); t; t = t->parent())
      spot.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
  }
  min = spot.min;
  max = spot.max;
}

// A pile without a pool is remembered as null, so the component search is not repeated for it.
ItemPool* BotScene::PoolOn(const Stack* pile) {
  if (!pile) return nullptr;
  auto it = poolOn_.find(pile);
  if (it != poolOn_.end()) return it->second;
  ItemPool* pool = pile->GetComponent<ItemPool>();
  Watch(pile);
  if (pool) Watch(pool);
  poolOn_.emplace(pile, pool);
  return pool;
}

namespace {

// What lies under `object` (itself included): 1 a table, 2 a cooker or drink machine, 3 a
// waiter or unloader, else 0; `levels` gets the number of upgrade levels that change the worker.
int KindUnder(const GameObject& object, int& levels) {
  // The first match decides: an object holding both a table and a cooker counts as 1. `levels`
  // stays 0 for anything but a worker.
  levels = 0;
  if (object.GetComponentInChildren<ITable>(true)) return 1;
  if (object.GetComponentInChildren<Cooker>(true) || object.GetComponentInChildren<DrinkMachine>(true)) return 2;
  if (const Waiter* w = object.GetComponentInChildren<Waiter>(true)) {
    // The longer list counts, since a level may change only one of the two: 3 stack sizes and 5
    // speeds give 5 levels.
    levels = static_cast<int>(std::max(w->stackUpgradeSizes.size(), w->upgradeSpeeds.size()));
    return 3;
  }
  if (const Unloader* u = object.GetComponentInChildren<Unloader>(true)) {
    levels = static_cast<int>(std::max(u->stackUpgradeSizes.size(), u->upgradeSpeeds.size()));
    return 3;
  }
  return 0;
}

}  // namespace

// An empty reference gives 0, the same answer as an object holding nothing of interest, and is
// cached like it. The guarded object is watched because it need not be in any list itself.
int BotScene::GuardedBy(const UnlockArea& pad) {
  auto it = guarded_.find(&pad);
  if (it != guarded_.end()) return it->second;
  int kind = 0, levels = 0;
  if (const GameObject* guarded = pad.unlockedGO.Get()) {
    Watch(guarded);
    kind = KindUnder(*guarded, levels);
  }
  guarded_.emplace(&pad, kind);
  return kind;
}

// Searches from the pad's own object downwards, whereas GuardedBy follows a reference to another
// object. A pad over no known station or worker gives {0, 0}.
std::pair<int, int> BotScene::Improves(const Upgradable& pad) {
  auto it = improved_.find(&pad);
  if (it != improved_.end()) return it->second;
  int levels = 0;
  const int kind = KindUnder(pad.gameObject(), levels);
  return improved_.emplace(&pad, std::pair{kind, levels}).first->second;
}

}  // namespace bistro::app
