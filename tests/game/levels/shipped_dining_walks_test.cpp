// Customers can always walk in. From a fresh start and after every unlock of
// a shipped restaurant's row, in the order the game arms them, each spot of
// the queue around the door and each seat of every open table can be walked
// to from the door on the walkable floor as it is then: what an unlock
// reveals may block from then on, what is still hidden must not.
#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path.h"
#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/customers/table.h"
#include "shipped_fixture.h"

namespace bistro::testing {
namespace {

constexpr float kQueueStep = 0.5f;  // metres between the queue spots tried


std::string At(const Vector3& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")"; }

class ShippedDiningWalksTest : public ShippedFixture {
 protected:
  // A walk from the door that ends within `within` of `to`.
  void ExpectWalk(const Vector3& door, const Vector3& to, float within, const std::string& what) {
    NavPath path;
    ASSERT_TRUE(world->GetSystem<NavMesh>().FindPath(door, to, path)) << what << " at " << At(to) << ": off the floor";
    EXPECT_TRUE(path.complete) << what << " at " << At(to) << " cannot be walked to from the door; the walk ends at "
                               << At(path.corners.back());
    EXPECT_LT(math::Distance(Flat(path.corners.back()), Flat(to)), within)
        << what << " at " << At(to) << ": the walk ends at " << At(path.corners.back());
  }
  void ExpectCustomersCanWalkIn(const Level& level, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(world->GetSystem<NavMesh>().isBaked());
    ASSERT_TRUE(level.customerSpawnPos);
    const Vector3 door = level.customerSpawnPos->position();
    // Customers appear anywhere in a square around the door and wait there.
    std::string stranded;
    for (float x = -CustomerManager::kSpawnSpread; x <= CustomerManager::kSpawnSpread + 1e-3f; x += kQueueStep)
      for (float z = -CustomerManager::kSpawnSpread; z <= CustomerManager::kSpawnSpread + 1e-3f; z += kQueueStep) {
        const Vector3 spot = door + Vector3{x, 0, z};
        NavPath path;
        if (!world->GetSystem<NavMesh>().FindPath(door, spot, path) || !path.complete) stranded.append(1, ' ').append(At(spot));
      }
    EXPECT_TRUE(stranded.empty()) << "queue spots that cannot be walked to from the door:" << stranded;
    // A group sits down once within the customers' arrival distance of its seats.
    int largestGroup = CustomerManager::kDefaultMaxGroup;
    if (!level.maxCustomerPerTableList.empty())
      largestGroup = *std::max_element(level.maxCustomerPerTableList.begin(), level.maxCustomerPerTableList.end());
    for (ITable* t : level.GetITables()) {
      auto* table = dynamic_cast<Table*>(t);
      ASSERT_NE(table, nullptr);
      if (!table->gameObject().activeInHierarchy()) continue;
      ASSERT_NE(table->customerPositioning.Get(), nullptr);
      for (int count = 1; count <= largestGroup; ++count)
        for (int seat = 0; seat < count; ++seat)
          ExpectWalk(door, table->customerPositioning->GetCustomerPosition(seat, count), Customer::kArrivalDistance,
                     table->gameObject().name + " seat " + std::to_string(seat) + " of " + std::to_string(count));
    }
  }
};

TEST_F(ShippedDiningWalksTest, TheQueueAndEveryOpenSeatCanBeWalkedToAfterEveryUnlock) {
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    FreshInstall();
    Level* level = OpenRestaurant(want.number);
    ASSERT_NE(level, nullptr);
    ExpectCustomersCanWalkIn(*level, "fresh");
    std::vector<std::string> order{"Table1Pad"};
    order.insert(order.end(), want.row.begin(), want.row.end());
    for (const std::string& pad : order) {
      ASSERT_TRUE(Unlock(pad)) << pad;
      ExpectCustomersCanWalkIn(*level, "after " + pad);
    }
  }
}

}  // namespace
}  // namespace bistro::testing
