// BotView: what the built-in player sees of the restaurant in one frame, read
// from the scene and nothing else: where the cook stands and what it carries,
// every active station's piles with their trigger volumes, what each table
// still waits for, the coins lying about, the wallet, the pads that take
// coins and the people on the floor. The policy decides on this snapshot
// alone, so it can be tested on a hand-made one.
//
// Everything is listed in scene order (the order objects were made in), never
// in the order of a hash, so the same scene always gives the same view.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/items/item_type.h"

namespace bistro {
class World;
class ItemPool;
}  // namespace bistro

namespace bistro::app {

// A place the cook stands in: a trigger volume's world bounds.
struct BotSpot {
  std::string name;  // the object's path, for the progress line and tests
  Vector3 centre{0, 0, 0};
  Vector3 min{0, 0, 0}, max{0, 0, 0};
  float radius = 0;  // above 0: the footprint is this circle round the centre (a pad's sphere), not the box

  // The point is within the volume's ground footprint, `margin` wider on each side.
  bool Contains(const Vector3& p, float margin) const {
    if (radius > 0) {
      const float dx = p.x - centre.x, dz = p.z - centre.z, r = radius + margin;
      return dx * dx + dz * dz <= r * r;
    }
    return p.x >= min.x - margin && p.x <= max.x + margin && p.z >= min.z - margin && p.z <= max.z + margin;
  }
};

// The one key raw food is counted under (see BotView): any raw item feeds any cooker.
constexpr FoodType kAnyRaw = FoodType::Burger;

struct BotCooker {
  BotSpot rawPile;     // where raw food goes in
  BotSpot cookedPile;  // where dishes come out
  FoodType food = kAnyRaw;  // the raw food it takes: any
  FoodType dish = kAnyRaw;  // what it cooks, when dishKnown
  bool dishKnown = false;
  int rawCount = 0, rawMax = 0;
  int cooking = 0;     // on the belt
  int cookedCount = 0;
  std::map<FoodType, int> cooked;  // the cooked pile by dish
};

struct BotDrinkMachine {
  BotSpot filledPile;
  std::map<FoodType, int> filled;
};

// A pile that gives raw food: a truck bay, a crate, any raw Source pool.
struct BotRawSource {
  BotSpot spot;
  std::map<FoodType, int> raw;
  bool refills = false;  // a truck's bay: worth waiting at while empty
  FoodType refillFood = kAnyRaw;  // what the truck brings
};

struct BotTable {
  BotSpot pool;                    // the volume where carriers hand dishes over
  std::map<FoodType, int> wants;   // still to deliver (count above 0 only)
  float patience = 1e9f;           // seconds the group still waits (a huge number when unknown)
};

struct BotCoinGroup {
  std::string name;
  Vector3 at{0, 0, 0};  // the first coin still lying there
};

// Video: the tips pad, paid by watching a video on its offer panel (no coins; its cost is a nominal 1).
enum class BotSpendKind { Unlock, Upgrade, Video };
// What a pad opens or improves: a table, a kitchen station (cooker or drink machine), a
// worker (waiter or unloader), the level's exit (seen only once the stars suffice; what is
// left may be 0: a paid exit completes on the next step onto it), or anything else (a truck bay).
enum class BotOpens { Other, Table, Kitchen, Staff, Exit };

// A coin sink the bot may pour into: an armed unlock pad (active, its volume
// on, not yet opened, something left to pay) or an upgrade pad with a next
// level (active, allowed to upgrade, its volume on).
struct BotSpendTarget {
  BotSpot spot;     // the pad's trigger sphere
  int cost = 0;     // coins still to pour
  BotSpendKind kind = BotSpendKind::Unlock;
  BotOpens opens = BotOpens::Other;  // an unlock pad's guarded object; what an upgrade pad improves
  int level = 0;    // an upgrade pad's current level index; 0 for an unlock
  bool ready = true;  // takes the cook on entry now (an upgrade pad refuses for a moment after each upgrade)
  bool changes = true;  // the next level changes something (a worker's lists end: levels past them do not)
};

// Someone else on the floor (a customer, a waiter): the cook walks around them.
struct BotDisc {
  Vector3 at{0, 0, 0};
  float radius = 0.5f;
  bool settled = false;  // stays put for now: a customer seated, eating or queuing, a worker standing
};

struct BotView {
  bool hasCook = false;
  Vector3 cook{0, 0, 0};
  float cookRadius = 0.4f;
  std::map<FoodType, int> carriedRaw, carriedCooked;
  int carried = 0, capacity = 0;
  int coins = 0;

  std::vector<BotCooker> cookers;  // active ones only, everywhere below
  std::vector<BotDrinkMachine> drinkMachines;
  std::vector<BotRawSource> rawSources;
  std::vector<BotTable> tables;
  std::vector<BotCoinGroup> coinGroups;
  std::vector<BotCoinGroup> boosters;  // pick-ups on the floor: a name that is new for every one, where it lies
  std::vector<BotSpot> garbageCans;
  std::vector<BotSpendTarget> spendTargets;  // unlock pads first, then upgrade pads, each in scene order
  std::vector<BotDisc> others;  // people on the floor: the mesh does not know where they stand
  std::map<FoodType, int> staffCarried;  // dishes and drinks waiters are walking to tables

  bool full() const { return capacity > 0 && carried >= capacity; }
};

class BotScene;

// The snapshot of `world` now.
BotView SeeWorld(World& world);
// The same, through lists kept from the last look (see bot_scene.h): what the bot does every frame.
BotView SeeWorld(World& world, BotScene& scene);

// A pool's trigger volume (its own object's trigger collider; else the pile's position).
BotSpot SpotOf(const ItemPool& pool);

int Total(const std::map<FoodType, int>& counts);

}  // namespace bistro::app
