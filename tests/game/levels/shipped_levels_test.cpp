// The restaurants as shipped. Each one is complete and walkable, and it starts
// small and grows: at a fresh start only the first truck bay is open, the pads
// of the first table and the first cooker are armed and the starting coins by
// the cook pay for both; after that every unlock arms the next pad of the
// level's row, until every table, station and worker is open.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/customers/table.h"
#include "game/economy/coin.h"
#include "game/economy/coin_group.h"  // the starting coins' group, which the level names
#include "game/economy/cost_info.h"
#include "game/economy/unlock_area.h"
#include "game/economy/upgradable.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/levels/level_manager.h"
#include "game/staff/waiter.h"
#include "shipped_fixture.h"

namespace bistro::testing {
namespace {

constexpr float kCookRadius = 0.4f;  // the cook's capsule

bool Armed(const UnlockArea& pad) { return pad.IsArmed(); }
bool Armed(const Upgradable& pad) { return pad.IsArmed(); }

template <class T>
int CountActive(const World& world) {
  int n = 0;
  for (const T* c : world.FindObjectsOfType<T>(true)) n += c->gameObject().activeInHierarchy();
  return n;
}

class ShippedLevelsTest : public ShippedFixture {
 protected:
  std::set<std::string> ArmedUnlockPads() const {
    std::set<std::string> out;
    for (const UnlockArea* pad : world->FindObjectsOfType<UnlockArea>(true))
      if (Armed(*pad)) out.insert(pad->gameObject().name);
    return out;
  }
};

// Every truck bay, its pile and its painted zone, lies inside the kitchen's
// walls; its truck waits outside, backed up to an opening in the wall, with
// no wall between its back and the bay.
TEST_F(ShippedLevelsTest, EveryTruckBayIsInsideTheWallsWithItsTruckAtALoadingDoor) {
  auto bounds = [](const GameObject& g, Vector3& lo, Vector3& hi) {
    lo = Vector3(1e9f);
    hi = Vector3(-1e9f);
    for (const MeshRenderer* r : g.GetComponentsInChildren<MeshRenderer>(true)) {
      Vector3 a, b;
      r->WorldBounds(a, b);
      lo = glm::min(lo, a);
      hi = glm::max(hi, b);
    }
  };
  auto overlaps = [](const Footprint& f, const Vector3& lo, const Vector3& hi) {
    return f.x0 < hi.x - 1e-3f && lo.x + 1e-3f < f.x1 && f.z0 < hi.z - 1e-3f && lo.z + 1e-3f < f.z1;
  };
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    GameObject* root = Resources::Load(std::string("Levels/") + want.name);
    ASSERT_NE(root, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
    GameObject* level = world->Instantiate(*root);
    Transform* floorObject = level->transform().Find("Floor");
    Transform* walls = level->transform().Find("Walls");
    ASSERT_TRUE(floorObject && walls);
    const Footprint floor = FootprintOf(*floorObject->gameObject().GetComponent<BoxCollider>());
    const std::vector<BoxCollider*> wallBoxes = walls->gameObject().GetComponentsInChildren<BoxCollider>(true);
    std::set<const GameObject*> bays;
    for (const Truck* truck : level->GetComponentsInChildren<Truck>(true)) {
      const GameObject& bay = truck->transform().parent()->gameObject();
      if (!bays.insert(&bay).second) continue;
      SCOPED_TRACE(bay.Path());
      const Transform* zone = bay.transform().Find("BayMark");
      ASSERT_NE(zone, nullptr);
      Vector3 lo, hi;
      bounds(zone->gameObject(), lo, hi);
      constexpr float kEps = 1e-3f;
      EXPECT_TRUE(lo.x >= floor.x0 - kEps && hi.x <= floor.x1 + kEps && lo.z >= floor.z0 - kEps &&
                  hi.z <= floor.z1 + kEps)
          << "the unloading zone reaches out of the room: x " << lo.x << ".." << hi.x << ", z " << lo.z << ".." << hi.z;
      ASSERT_NE(truck->unloadedRawStack.Get(), nullptr);
      for (const BoxCollider* box : truck->unloadedRawStack->gameObject().GetComponents<BoxCollider>()) {
        const Footprint pile = FootprintOf(*box);
        EXPECT_TRUE(pile.x0 >= floor.x0 - kEps && pile.x1 <= floor.x1 + kEps && pile.z0 >= floor.z0 - kEps &&
                    pile.z1 <= floor.z1 + kEps)
            << "the bay's pile reaches out of the room";
      }
      Vector3 truckLo, truckHi;
      bounds(truck->gameObject(), truckLo, truckHi);
      EXPECT_TRUE(truckHi.x <= floor.x0 || truckLo.x >= floor.x1 || truckHi.z <= floor.z0 || truckLo.z >= floor.z1)
          << "the truck stands outside";
      // From the truck's body to the bay's zone: the way the load comes in.
      const Vector3 wayLo = glm::min(truckLo, lo), wayHi = glm::max(truckHi, hi);
      for (const BoxCollider* wall : wallBoxes) {
        const Footprint f = FootprintOf(*wall);
        EXPECT_FALSE(overlaps(f, truckLo, truckHi)) << "the truck stands in " << wall->gameObject().name;
        const float top = wall->transform().position().y + wall->center.y + wall->size.y / 2;
        // A dock edge across the opening is lower than any wall (the low walls are 0.8 high).
        if (top > 0.7f) {
          EXPECT_FALSE(overlaps(f, wayLo, wayHi)) << wall->gameObject().name << " shuts the bay off";
        }
      }
    }
    EXPECT_EQ(bays.size(), want.bays * 6) << "a bay on each of the six upgrade forms";
    world->Destroy(level);
    RunFrames(1);
  }
}

// Every station, seat, target and pad lies on the walkable mesh and can be
// walked to from the door; a cook on a pad stands on no pile and on no other
// pad, so no customer, worker or pad can be stranded by the layout.
TEST_F(ShippedLevelsTest, EveryRestaurantLevelIsCompleteAndWalkable) {
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    GameObject* root = Resources::Load(std::string("Levels/") + want.name);
    ASSERT_NE(root, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
    GameObject* level = world->Instantiate(*root);
    auto* registry = level->GetComponent<Level>();
    ASSERT_NE(registry, nullptr);
    // Cookers, drink machines and trucks have one object per upgrade form.
    const size_t forms = 6;
    EXPECT_EQ(registry->trucks.size(), want.bays * forms);
    EXPECT_EQ(registry->cookers.size(), want.cookers * forms);
    EXPECT_EQ(registry->drinkMachines.size(), want.drinkMachines * forms);
    EXPECT_EQ(level->GetComponentsInChildren<Truck>(true).size(), want.bays * forms) << "every truck is listed";
    ASSERT_EQ(registry->tables.size(), want.tables);
    ASSERT_EQ(registry->garbageCans.size(), 1u);
    ASSERT_TRUE(registry->playerSpawnPos);
    ASSERT_TRUE(registry->customerSpawnPos);
    ASSERT_TRUE(registry->startCoins);
    EXPECT_TRUE(registry->levelText);

    NavMesh& nav = world->GetSystem<NavMesh>();
    ASSERT_TRUE(nav.Bake(*level, want.name));
    const Vector3 door = registry->customerSpawnPos->position();
    // Within `reach` metres of the mesh end of a path from the door: a seat,
    // a target or a pad's centre must be stood on, a pile under its trigger only come near.
    auto reachable = [&](const Vector3& at, const std::string& what, float reach = 0.6f) {
      NavPath path;
      nav.FindPath(door, at, path);
      ASSERT_FALSE(path.corners.empty()) << what << " cannot be walked to from the door";
      EXPECT_LT(math::Distance(path.corners.back() * Vector3(1, 0, 1), at * Vector3(1, 0, 1)), reach) << what;
    };
    constexpr float kPileReach = 1.8f;  // a carrier at a corner of the pile's trigger
    reachable(registry->playerSpawnPos->position(), "the cook's spawn point");
    for (const Coin* coin : registry->startCoins->GetComponentsInChildren<Coin>(true))
      reachable(coin->transform().position(), "starting " + coin->gameObject().name, 1.0f);
    // Groups are 1 to 3 customers, or up to the level's largest per-table limit.
    int largestGroup = 3;
    if (!registry->maxCustomerPerTableList.empty())
      largestGroup = *std::max_element(registry->maxCustomerPerTableList.begin(), registry->maxCustomerPerTableList.end());
    for (const auto& ref : registry->tables) {
      auto* table = dynamic_cast<Table*>(ref.Get());
      ASSERT_NE(table, nullptr);
      ASSERT_TRUE(table->customerPositioning);
      for (int count = 1; count <= largestGroup; ++count)
        for (int seat = 0; seat < count; ++seat)
          reachable(table->customerPositioning->GetCustomerPosition(seat, count),
                    table->gameObject().name + " seat " + std::to_string(seat) + " of " + std::to_string(count));
      reachable(table->tablePool->transform().position(), table->gameObject().name + " pile", kPileReach);
    }
    for (const auto& ref : registry->cookers) {
      auto* cooker = dynamic_cast<Cooker*>(ref.Get());
      ASSERT_NE(cooker, nullptr);
      reachable(cooker->GetWaiterTarget(), cooker->gameObject().name + " waiter target");
      reachable(cooker->rawStack->transform().position(), cooker->gameObject().name + " raw pile", kPileReach);
      Transform* unloaderTarget = cooker->transform().Find("UnloaderTarget");
      ASSERT_NE(unloaderTarget, nullptr);
      reachable(unloaderTarget->position(), cooker->gameObject().name + " unloader target");
    }
    for (const auto& ref : registry->drinkMachines) {
      auto* machine = dynamic_cast<DrinkMachine*>(ref.Get());
      ASSERT_NE(machine, nullptr);
      reachable(machine->GetWaiterTarget(), machine->gameObject().name + " waiter target");
    }
    for (const auto& ref : registry->trucks) {
      auto* truck = dynamic_cast<Truck*>(ref.Get());
      ASSERT_NE(truck, nullptr);
      reachable(truck->unloaderTarget->position(), "a truck's unloader target");
    }

    // The pads: one trigger sphere each. An unlock pad is gone once what it
    // guards is there, so the piles inside that do not count against it.
    struct PadSpot {
      const GameObject* pad;
      Vector3 at;
      float radius;
      const GameObject* guarded;
    };
    std::vector<PadSpot> pads;
    for (const UnlockArea* pad : level->GetComponentsInChildren<UnlockArea>(true)) {
      const auto* sphere = pad->GetComponent<SphereCollider>();
      ASSERT_NE(sphere, nullptr) << pad->gameObject().Path();
      pads.push_back({&pad->gameObject(), pad->transform().TransformPoint(sphere->center), sphere->radius,
                      pad->unlockedGO.Get()});
    }
    for (const Upgradable* pad : level->GetComponentsInChildren<Upgradable>(true)) {
      const auto* sphere = pad->GetComponent<SphereCollider>();
      ASSERT_NE(sphere, nullptr) << pad->gameObject().Path();
      pads.push_back({&pad->gameObject(), pad->transform().TransformPoint(sphere->center), sphere->radius, nullptr});
    }
    EXPECT_EQ(pads.size(), 2 * (want.cookers + want.drinkMachines + 2) + want.tables + 2 * want.bays)
        << "an unlock pad for every table, station and worker but the first truck, and the exit's; an upgrade "
           "pad for every station and worker";
    std::vector<BoxCollider*> piles;
    for (BoxCollider* box : level->GetComponentsInChildren<BoxCollider>(true))
      if (box->isTrigger) piles.push_back(box);
    for (size_t i = 0; i < pads.size(); ++i) {
      const PadSpot& p = pads[i];
      reachable(p.at, p.pad->Path(), p.radius);  // a cook that gets there stands on the pad
      for (const BoxCollider* pile : piles) {
        if (p.guarded && pile->transform().IsChildOf(p.guarded->transform())) continue;
        EXPECT_GE(FootprintOf(*pile).DistanceTo(p.at), p.radius + 2 * kCookRadius)
            << p.pad->Path() << " overlaps the trigger of " << pile->gameObject().Path();
      }
      for (size_t j = i + 1; j < pads.size(); ++j) {
        const PadSpot& q = pads[j];
        // A station's unlock pad and the upgrade pad inside it share their spot, one after the other.
        if (q.pad->transform().IsChildOf(p.pad->transform()) || p.pad->transform().IsChildOf(q.pad->transform()))
          continue;
        EXPECT_GE(math::Distance(p.at * Vector3(1, 0, 1), q.at * Vector3(1, 0, 1)),
                  p.radius + q.radius + 2 * kCookRadius)
            << p.pad->Path() << " and " << q.pad->Path() << " can be stood on at once";
      }
    }
    world->DestroyImmediate(level);
  }
}

// The station on an upgrade pad's n-th form works at step n: a cooker or drink
// machine at its level n, a truck with the load and delay of step n, so every
// truck upgrade brings a bigger load, unloaded faster.
TEST_F(ShippedLevelsTest, EveryUpgradeFormsStationWorksAtItsOwnStep) {
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    GameObject* root = Resources::Load(std::string("Levels/") + want.name);
    ASSERT_NE(root, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
    GameObject* level = world->Instantiate(*root);
    size_t trucks = 0;
    for (const Upgradable* pad : level->GetComponentsInChildren<Upgradable>(true)) {
      SCOPED_TRACE(pad->gameObject().name);
      Truck* previous = nullptr;
      for (size_t n = 0; n < pad->upgradeLevels.size(); ++n) {
        ASSERT_TRUE(pad->upgradeLevels[n] && pad->upgradeLevels[n]->root);
        GameObject& form = *pad->upgradeLevels[n]->root;
        const int step = static_cast<int>(n);
        for (const Cooker* c : form.GetComponentsInChildren<Cooker>(true)) EXPECT_EQ(c->level, step);
        for (const DrinkMachine* d : form.GetComponentsInChildren<DrinkMachine>(true)) EXPECT_EQ(d->level, step);
        const auto forms = form.GetComponentsInChildren<Truck>(true);
        if (forms.empty()) continue;
        ASSERT_EQ(forms.size(), 1u);
        Truck* truck = forms[0];
        EXPECT_EQ(truck->level, step);
        truck->ApplyLevel();
        if (previous) {
          EXPECT_GT(truck->capacity, previous->capacity) << "form " << n;
          EXPECT_LT(truck->unloadDelay, previous->unloadDelay) << "form " << n;
        }
        previous = truck;
        ++trucks;
      }
    }
    EXPECT_EQ(trucks, want.bays * 6) << "every truck sits on an upgrade form";
    world->DestroyImmediate(level);
  }
}

// A fresh start: the first truck bay is the only open station, the first
// table's pad and the first cooker's are armed and nothing else, and the
// starting coins by the cook pay exactly for those two. Whichever is bought
// first, the pad it arms costs more than the coins left, so the starting
// coins cannot end up in a restaurant with no table or no cooker.
TEST_F(ShippedLevelsTest, AFreshRestaurantOpensOnlyItsFirstTruckAndItsStartingCoinsPayTheFirstTwoPads) {
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    Level* level = OpenRestaurant(want.number);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->gameObject().name, want.name);

    EXPECT_EQ(ArmedUnlockPads(), (std::set<std::string>{"Table1Pad", want.row.front()}));
    EXPECT_EQ(level->GetNumActiveTables(), 0);
    EXPECT_EQ(CountActive<Cooker>(*world), 0);
    EXPECT_EQ(CountActive<DrinkMachine>(*world), 0);
    EXPECT_EQ(CountActive<Waiter>(*world), 0);
    EXPECT_EQ(CountActive<Unloader>(*world), 0);
    EXPECT_EQ(CountActive<Truck>(*world), 1);
    for (const Upgradable* pad : world->FindObjectsOfType<Upgradable>(true))
      EXPECT_FALSE(Armed(*pad)) << pad->gameObject().Path() << ": the starting coins are for the first two pads";

    GameObject* coins = level->startCoins.Get();
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->activeInHierarchy());
    int worth = 0;
    for (const Coin* coin : coins->GetComponentsInChildren<Coin>(true)) worth += coin->value;
    UnlockArea* table = Pad("Table1Pad");
    UnlockArea* cooker = Pad(want.row.front());
    ASSERT_TRUE(table && cooker);
    EXPECT_EQ(cooker->GetAmountLeft(), CostInfo::cookerUnlockPrice);
    EXPECT_EQ(worth, table->GetAmountLeft() + cooker->GetAmountLeft());
    EXPECT_LT(math::Distance(coins->transform().position(), level->playerSpawnPos->position()), 3.0f);

    const int leftAfterEither = worth - std::min(table->GetAmountLeft(), cooker->GetAmountLeft());
    ASSERT_TRUE(cooker->AddCoins(cooker->GetAmountLeft(), true));
    RunFrames(2);
    EXPECT_EQ(ArmedUnlockPads(), (std::set<std::string>{"Table1Pad", want.row[1]}));
    UnlockArea* next = Pad(want.row[1]);
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->GetAmountLeft(), leftAfterEither);
  }
}

// Paying the armed pads one at a time, always the first of the row: each
// unlock arms exactly the next pad of the row, table prices grow along it, the
// first truck's upgrade pad arms with the first cooker, and at the end every
// table, station and worker is open, every upgrade pad armed and the exit's pad
// armed. Reopening the game restores all of it.
TEST_F(ShippedLevelsTest, PayingTheArmedPadsInTurnOpensTheWholeRestaurantAndAReopenKeepsIt) {
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    FreshInstall();  // for each restaurant
    Level* level = OpenRestaurant(want.number);
    ASSERT_NE(level, nullptr);

    std::vector<std::string> order{"Table1Pad"};  // who is paid first when both are armed
    order.insert(order.end(), want.row.begin(), want.row.end());
    std::set<std::string> paid;
    int lastTablePrice = 0;
    for (size_t unlocks = 0; unlocks < order.size(); ++unlocks) {
      std::set<std::string> armed{"Table1Pad"};  // the row shows one more member after every unlock
      for (size_t i = 0; i <= std::min(unlocks, want.row.size() - 1); ++i) armed.insert(want.row[i]);
      for (const std::string& name : paid) armed.erase(name);
      ASSERT_EQ(ArmedUnlockPads(), armed) << "after " << unlocks << " unlocks";
      const std::string name = *std::find_if(order.begin(), order.end(), [&](const std::string& n) {
        return armed.count(n) > 0;
      });
      UnlockArea* pad = Pad(name);
      if (name.rfind("Table", 0) == 0) {
        EXPECT_GT(pad->GetAmountLeft(), lastTablePrice) << name << " costs more than the table before";
        lastTablePrice = pad->GetAmountLeft();
      }
      ASSERT_TRUE(pad->AddCoins(pad->GetAmountLeft(), true)) << name;
      EXPECT_TRUE(pad->unlockedGO->activeInHierarchy()) << name;
      paid.insert(name);
      RunFrames(2);
      if (name == want.row.front()) {
        for (const Upgradable* up : world->FindObjectsOfType<Upgradable>(true)) {
          if (up->gameObject().name == "Truck1Upgrade") {
            EXPECT_TRUE(Armed(*up)) << "armed with the first cooker";
          }
        }
      }
    }
    // The last purchase arms the exit.
    const std::set<std::string> exitOnly{"ExitPad"};
    EXPECT_EQ(ArmedUnlockPads(), exitOnly);

    auto expectAllOpen = [&](const char* when) {
      SCOPED_TRACE(when);
      Level* l = Level::CurrentLevel.Get();
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->GetNumActiveTables(), static_cast<int>(want.tables));
      EXPECT_EQ(CountActive<Cooker>(*world), static_cast<int>(want.cookers)) << "one form of each cooker";
      EXPECT_EQ(CountActive<DrinkMachine>(*world), static_cast<int>(want.drinkMachines));
      EXPECT_EQ(CountActive<Truck>(*world), static_cast<int>(want.bays));
      EXPECT_EQ(CountActive<Waiter>(*world), 1);
      EXPECT_EQ(CountActive<Unloader>(*world), 1);
      const std::vector<Upgradable*> upgrades = world->FindObjectsOfType<Upgradable>(true);
      EXPECT_EQ(upgrades.size(), want.cookers + want.drinkMachines + want.bays + 2);
      for (const Upgradable* up : upgrades) EXPECT_TRUE(Armed(*up)) << up->gameObject().Path();
    };
    expectAllOpen("paid");
    RunSeconds(2);
    Prefs::Commit();
    LoadScene("SampleScene");
    // Each restored pad shows the next one of its row, which restores in turn: a frame or so each.
    RunFrames(10);
    EXPECT_EQ(ArmedUnlockPads(), exitOnly);
    expectAllOpen("reopened");
  }
}

}  // namespace
}  // namespace bistro::testing
