// Guests at the shipped tables: each walks to a seat of its own (a stool at
// the bar, a chair round a table), ends on it, turns to the table and sits.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "engine/anim/animator.h"
#include "game/customers/customer_positioning_bar_table.h"
#include "game/items/humanoid_animation_control.h"
#include "shipped_templates.h"

namespace bistro::testing {
namespace {

struct SeatCase {
  const char* table;
  int guests;
  bool poppingIn = false;  // the table is still scaled up from nothing (just unlocked) when the group comes
};

class Seating : public CustomerFixture, public ::testing::WithParamInterface<SeatCase> {
 protected:
  // Reads the seats from whichever positioning component the table carries, the bar one first.
  // With neither, the list is empty and the check for at least three seats ends the test.
  static std::vector<Ref<Transform>> SeatsOf(const GameObject& g) {
    if (auto* bar = g.GetComponent<CustomerPositioningBarTable>()) return bar->seats;
    if (auto* round = g.GetComponent<CustomerPositioningRoundTable>()) return round->seats;
    return {};
  }
};

TEST_P(Seating, EveryGuestSitsOnASeatOfItsOwnFacingTheTable) {
  const SeatCase& s = GetParam();
  GameObject* tableTemplate = LoadShipped(std::string("Tables/") + s.table);
  GameObject* guestTemplate = LoadShipped("Characters/Customer");
  ASSERT_TRUE(tableTemplate && guestTemplate);
  GameObject* g = world->Instantiate(*tableTemplate, {1, 0, 4}, math::kIdentity, &levelObject->transform());
  auto* table = g->GetComponent<Table>();
  ASSERT_NE(table, nullptr);
  table->SetEnabled(false);  // no orders: only the seating is looked at
  const std::vector<Ref<Transform>> seats = SeatsOf(*g);
  ASSERT_GE(seats.size(), 3u) << "a seat for each guest the levels send";
  BakeFloor();
  std::vector<Ref<Customer>> group;
  for (int i = 0; i < s.guests; ++i) {
    // The group starts in a row 1.5 units apart, ten units in front of the table along z, so
    // nobody begins on a seat.
    GameObject* c = world->Instantiate(*guestTemplate, {-2.0f + 1.5f * i, 0, -6}, math::kIdentity);
    group.emplace_back(c->GetComponent<Customer>());
  }
  RunFrames(2);
  // The table is tiny only while AddCustomers runs and is full size again before the next frame.
  // Seat positions fixed in world space at that moment would lie at a twentieth of their real
  // distance from the table's origin, and the guests would end far off their seats.
  if (s.poppingIn) g->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
  table->AddCustomers(group);
  g->transform().SetLocalScale({1, 1, 1});
  // All guests must have arrived, not just the first, before any seat is compared.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const Ref<Customer>& c : group)
          if (c->state != Customer::State::AtTable) return false;
        return true;
      },
      20));
  RunSeconds(2);  // time to turn, at most five degrees a frame

  const Vector3 tableAt = g->transform().position();
  std::set<const Transform*> taken;
  for (const Ref<Customer>& c : group) {
    const Vector3 at = c->transform().position();
    const Transform* nearest = nullptr;
    float best = 1e9f;
    for (const Ref<Transform>& seat : seats) {
      const Vector3 p = seat->position();
      // Measured flat on the floor, so the height of a stool or chair does not count as distance
      // from the seat.
      const float d = math::Distance(Vector3{at.x, 0, at.z}, Vector3{p.x, 0, p.z});
      if (d < best) best = d, nearest = seat.Get();
    }
    EXPECT_LT(best, 0.05f) << c->gameObject().name << " stands " << best << " off the nearest seat";
    // The insert reports false when an earlier guest already has this seat as the nearest one,
    // which is how a shared seat shows up.
    EXPECT_TRUE(taken.insert(nearest).second) << "two guests on one seat";
    Vector3 toTable = tableAt - at;
    toTable.y = 0;
    // A dot product of 0.97 between unit vectors allows about 14 degrees off the direction to the
    // table's origin.
    EXPECT_GT(math::Dot(c->transform().forward(), math::Normalized(toTable)), 0.97f) << "faces the table";
    ISkin* skin = c->humanoidAnimationControl->skin.Get();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->GetAnimator(), nullptr);
    EXPECT_TRUE(skin->GetAnimator()->GetBool(HumanoidAnimationControl::kSit)) << "sitting";
  }

  // No frame runs between this call and the check, so the sit flag has to be cleared by Leave
  // itself and not by a later update.
  group[0]->Leave();
  EXPECT_FALSE(group[0]->humanoidAnimationControl->skin->GetAnimator()->GetBool(HumanoidAnimationControl::kSit))
      << "up again to leave";
}

INSTANTIATE_TEST_SUITE_P(Tables, Seating,
                         ::testing::Values(SeatCase{"RoundTable", 1}, SeatCase{"RoundTable", 2},
                                           SeatCase{"RoundTable", 3}, SeatCase{"BarTable", 1},
                                           SeatCase{"BarTable", 2}, SeatCase{"BarTable", 3},
                                           SeatCase{"RoundTable", 2, true}, SeatCase{"BarTable", 3, true}),
                         [](const ::testing::TestParamInfo<SeatCase>& p) {
                           // Test names within a suite must be unique, and two guests at the round
                           // table appear twice in the values. The suffix separates RoundTable2
                           // from RoundTable2PoppingIn.
                           return std::string(p.param.table) + std::to_string(p.param.guests) +
                                  (p.param.poppingIn ? "PoppingIn" : "");
                         });

}  // namespace
}  // namespace bistro::testing
