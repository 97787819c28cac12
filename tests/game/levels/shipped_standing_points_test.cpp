// Where the workers stand in the shipped restaurants. A worker exchanges
// items while its body overlaps a pile's volume, and it walks onto its point
// (the last stretch without stepping aside for anyone). So each point must lie
// on the walkable floor, and a worker on it must reach well into the volume
// it serves: the unloader at a cooker's raw pile and at a truck's pile, the
// waiter at a cooker's or drink machine's finished pile and at every table,
// wherever it comes from.
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "game/customers/table.h"
#include "game/economy/upgradable.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/staff/waiter.h"
#include "shipped_fixture.h"

namespace bistro::testing {
namespace {

// The mesh may end up to a grid cell (0.15) from where the floor really ends:
// a point must be on the mesh to within less, and a worker standing on it must
// overlap the volume by at least this much.
constexpr float kOnMesh = 0.1f;
constexpr float kReach = 0.1f;


const BoxCollider* VolumeOf(const Component* pile) {
  if (!pile) return nullptr;
  for (const BoxCollider* box : pile->gameObject().GetComponents<BoxCollider>())
    if (box->isTrigger) return box;
  return nullptr;
}

float RadiusOf(const Component& worker) {
  const auto* body = worker.GetComponent<CapsuleCollider>();
  return body ? body->radius : 0;
}

class ShippedStandingPointsTest : public ShippedFixture {
 protected:
  // The worker of `radius` on `point` (walking as near as the mesh lets it) overlaps `volume` by kReach.
  void ExpectStandsIn(const Vector3& point, const BoxCollider* volume, float radius, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(volume, nullptr) << "no volume";
    NavMeshHit hit;
    ASSERT_TRUE(world->GetSystem<NavMesh>().SamplePosition(point, 1, hit)) << "off the walkable floor";
    EXPECT_LT(math::Distance(Flat(hit.position), Flat(point)), kOnMesh)
        << "the floor nearest to (" << point.x << ", " << point.z << ") is at (" << hit.position.x << ", "
        << hit.position.z << ")";
    const float reach = radius - FootprintOf(*volume).DistanceTo(hit.position);
    EXPECT_GE(reach, kReach) << "a worker at (" << hit.position.x << ", " << hit.position.z
                             << ") reaches only this far into " << volume->gameObject().Path();
  }
  // Where the waiter walks to hand over at `table` coming from `from`.
  Vector3 TableSpot(const Table& table, const Vector3& from) {
    const Vector3 near = math::MoveTowards(table.transform().position(), from, Waiter::kTableOffset);
    NavMeshHit hit;
    EXPECT_TRUE(world->GetSystem<NavMesh>().SamplePosition(near, Waiter::kNavSampleDistance, hit))
        << table.gameObject().Path() << ": no floor near it";
    return hit.position;
  }
  // Only the forms on show: a hidden one neither blocks the floor nor is served.
  void ExpectWorkersReach(const Level& level, const ShippedLevel& want, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(world->GetSystem<NavMesh>().isBaked());
    const Unloader* unloader = level.GetComponentInChildren<Unloader>();
    const Waiter* waiter = level.GetComponentInChildren<Waiter>();
    ASSERT_TRUE(unloader && waiter) << "both hired";
    const float unloaderRadius = RadiusOf(*unloader), waiterRadius = RadiusOf(*waiter);
    ASSERT_GT(unloaderRadius, 0);
    ASSERT_GT(waiterRadius, 0);

    std::vector<Vector3> waiterFrom{waiter->waitPos};
    for (const Ref<ICooker>& ref : level.GetCookers()) {
      auto* cooker = dynamic_cast<Cooker*>(ref.Get());
      ASSERT_NE(cooker, nullptr);
      if (!cooker->IsActive()) continue;
      const std::string name = cooker->gameObject().Path();
      ExpectStandsIn(Unloader::CookerTarget(*cooker), VolumeOf(cooker->rawStack.Get()), unloaderRadius,
                     name + ": the unloader at the raw pile");
      ExpectStandsIn(cooker->GetWaiterTarget(), VolumeOf(cooker->cookedStack.Get()), waiterRadius,
                     name + ": the waiter at the cooked pile");
      waiterFrom.push_back(cooker->GetWaiterTarget());
    }
    for (const Ref<IDrinkMachine>& ref : level.GetDrinkMachines()) {
      auto* machine = dynamic_cast<DrinkMachine*>(ref.Get());
      ASSERT_NE(machine, nullptr);
      if (!machine->IsActive()) continue;
      ExpectStandsIn(machine->GetWaiterTarget(), VolumeOf(machine->filledStack.Get()), waiterRadius,
                     machine->gameObject().Path() + ": the waiter at the filled pile");
      waiterFrom.push_back(machine->GetWaiterTarget());
    }
    for (const Ref<ITruck>& ref : level.GetTrucks()) {
      auto* truck = dynamic_cast<Truck*>(ref.Get());
      ASSERT_NE(truck, nullptr);
      if (!truck->gameObject().activeInHierarchy()) continue;
      ExpectStandsIn(truck->GetUnloaderTarget(), VolumeOf(truck->unloadedRawStack.Get()), unloaderRadius,
                     truck->gameObject().Path() + ": the unloader at the bay");
    }

    // At a table the waiter stands on the floor nearest the table, a little
    // toward where it comes from: a station, its waiting spot or another table.
    std::vector<Table*> tables;
    for (ITable* t : level.GetITables())
      if (auto* table = dynamic_cast<Table*>(t)) tables.push_back(table);
    ASSERT_EQ(tables.size(), want.tables);
    std::vector<Vector3> atTables;
    for (const Table* table : tables)
      for (const Vector3& from : waiterFrom) atTables.push_back(TableSpot(*table, from));
    waiterFrom.insert(waiterFrom.end(), atTables.begin(), atTables.end());
    for (const Table* table : tables) {
      ASSERT_NE(table->tablePool.Get(), nullptr);
      for (const Vector3& from : waiterFrom) {
        if (math::Distance(Flat(from), Flat(table->transform().position())) < 1e-3f) continue;
        ExpectStandsIn(TableSpot(*table, from), VolumeOf(table->tablePool.Get()), waiterRadius,
                       table->gameObject().Path() + ": the waiter coming from (" + std::to_string(from.x) + ", " +
                           std::to_string(from.z) + ")");
      }
    }
  }
};

// Every station open, then every upgrade pad paid level after level: each
// form that shows is checked against the floor as it is then.
TEST_F(ShippedStandingPointsTest, EveryWorkerReachesThePileItServesFromWhereItStands) {
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    FreshInstall();
    Level* level = OpenRestaurant(want.number);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Unlock("Table1Pad"));
    for (const std::string& pad : want.row) ASSERT_TRUE(Unlock(pad)) << pad;
    ExpectWorkersReach(*level, want, "all open");
    for (int round = 1;; ++round) {
      bool any = false;
      for (Upgradable* pad : world->FindObjectsOfType<Upgradable>()) {
        if (!pad->IsArmed()) continue;
        ASSERT_TRUE(pad->AddCoins(pad->GetAmountLeft(), true)) << pad->gameObject().Path();
        any = true;
      }
      if (!any) break;
      RunSeconds(kSettleSeconds);
      ExpectWorkersReach(*level, want, "upgrade round " + std::to_string(round));
    }
  }
}

}  // namespace
}  // namespace bistro::testing
