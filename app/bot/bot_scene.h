// BotScene: the bot's lists of what there is to look at (stations, piles,
// tables, coin groups, unlock and upgrade pads, waiters, the people's capsules, the
// objects' trigger volumes),
// kept from frame to frame so that a look at the restaurant reads only the
// counts and positions that change. The lists are made again by one walk over
// the world only when something of a kind they hold joins the world (a station,
// pile, table, garbage can, coin group, pad, capsule, waiter or the cook, or a collider
// on an object that holds one of those) or something listed is gone: items and
// coins come and go without a walk.
// Lists keep the world's order (the order objects were made in), so a look
// through them sees exactly what a fresh search would.
//
// They assume what they list keeps its parent (stations, tables and coin groups
// are not moved under another object once they are there).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/items/item_type.h"

namespace bistro {
class World;
class Component;
class GameObject;
class Collider;
class CapsuleCollider;
class Cooker;
class DrinkMachine;
class Truck;
class ItemPool;
class Stack;
class Transform;
class GarbageCan;
class ITable;
class Table;
class CoinGroup;
class UnlockArea;
class Upgradable;
class CarryPad;
class TipsUpgradable;
class Waiter;
class Customer;
class NavMeshAgent;
}  // namespace bistro

namespace bistro::app {

class BotSceneWatch;

class BotScene {
 public:
  struct TableEntry {
    const Component* component = nullptr;  // the table as a component (its own object's activity)
    ITable* table = nullptr;
    const Table* dining = nullptr;     // the dining-room kind, for its patience
    std::vector<ItemPool*> pools;      // every pool under the table, inactive ones too
  };
  struct CapsuleEntry {
    const CapsuleCollider* body = nullptr;
    bool isCook = false;
    const Customer* customer = nullptr;  // on the same object, when it is one
    const NavMeshAgent* agent = nullptr;  // the same object's, when it walks the mesh
  };
  // A trigger volume's owner: its path and its colliders, in component order.
  struct SpotEntry {
    std::string name;
    std::vector<const Collider*> colliders;
    // The bounds last read and what they were worked out from (the collider, its sizes and
    // every local pose up to the root): while those read the same, so do the bounds.
    struct Link {
      const Transform* transform;
      Vector3 position;
      Quaternion rotation;
      Vector3 scale;
    };
    const Collider* boundsOf = nullptr;
    int kind = 0;
    std::vector<Link> chain;
    std::array<float, 6> sizes{};
    Vector3 min{0, 0, 0}, max{0, 0, 0};
  };

  // Brings the lists up to date with `world`; true when they were made again.
  bool Refresh(World& world);
  // Forgets everything: the next Refresh walks the world.
  void Clear();

  // Everything listed, active or not; the reader skips inactive objects.
  std::vector<Cooker*> cookers;
  std::vector<DrinkMachine*> drinkMachines;
  std::vector<Truck*> trucks;
  std::vector<ItemPool*> pools;
  std::vector<GarbageCan*> garbageCans;
  std::vector<TableEntry> tables;
  std::vector<CoinGroup*> coinGroups;
  std::vector<std::string> coinGroupNames;  // beside coinGroups
  std::vector<CapsuleEntry> capsules;
  std::vector<UnlockArea*> unlockAreas;  // coin sinks: unlock pads (the level exit's too) ...
  std::vector<Upgradable*> upgradePads;  // ... and station upgrade pads ...
  std::vector<CarryPad*> carryPads;      // ... and the cook's carry pads
  std::vector<TipsUpgradable*> tipsPads;  // paid by a video, not coins
  std::vector<Waiter*> waiters;

  // The path and colliders of `object`, found once per walk.
  SpotEntry& Spot(const GameObject& object);
  // `collider`'s world bounds, read again only when something they depend on changed.
  static void Bounds(SpotEntry& spot, const Collider& collider, Vector3& min, Vector3& max);
  // The pool on a pile's object, found once per walk.
  ItemPool* PoolOn(const Stack* pile);
  // What an unlock pad's guarded object holds (0 nothing the bot tells apart, 1 a table,
  // 2 a cooker or drink machine, 3 a waiter or unloader; inactive ones too), found once per walk.
  int GuardedBy(const UnlockArea& pad);
  // What an upgrade pad improves, as GuardedBy tells it (3 a worker), and for a worker the
  // number of its levels that change it (its capacity and speed lists' length), found once per walk.
  std::pair<int, int> Improves(const Upgradable& pad);

  // What `pile` holds of `type`, by dish; raw food is one kind to the kitchen (a cooker cooks
  // whatever raw item it is given), so every raw item counts under kAnyRaw. Counted again only
  // when the pile changed or any object went (an item destroyed while on it no longer counts).
  const std::map<FoodType, int>& CountOf(const Stack* pile, ItemType type);

  int walks() const { return walks_; }  // how many times the lists were made

 private:
  bool UpToDate(World& world) const;
  void Walk(World& world);
  void Watch(const Object* o) { watched_.emplace_back(o, o->id()); }

  struct PileCount {
    ObjectId pile;
    uint64_t changes = 0;
    uint64_t gone = 0;  // the world's destroyed objects when counted
    std::map<FoodType, int> counts;
  };
  std::map<std::pair<const Stack*, ItemType>, PileCount> counts_;
  std::unordered_map<const Stack*, ItemPool*> poolOn_;
  std::unordered_map<const UnlockArea*, int> guarded_;
  std::unordered_map<const Upgradable*, std::pair<int, int>> improved_;
  std::unordered_map<const GameObject*, SpotEntry> spots_;
  std::vector<std::pair<const Object*, ObjectId>> watched_;  // everything the lists point at
  const World* world_ = nullptr;
  const BotSceneWatch* watch_ = nullptr;  // the world's, while world_ is set
  uint64_t watchSerial_ = 0;
  uint64_t joined_ = 0;  // the watch's count of listed kinds joined, at the last walk
  int walks_ = 0;
};

}  // namespace bistro::app
