// Seat layouts: a row behind a bar, a ring round a table; seats on the ground.
#include <cmath>

#include <gtest/gtest.h>

#include "game/customers/customer_positioning_bar_table.h"
#include "game/customers/customer_positioning_round_table.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Places a seat layout at a known position and turn, asks it for seats by index and group size,
// and compares them with positions worked out in the test. Bar seats are measured along the bar's
// own forward and right axes, so one expectation serves for different turns. Round seats are
// measured in world axes, because their ring ignores the table's rotation.
class PositioningTest : public WorldFixture {
 protected:
  template <class T>
  T* Layout(const Vector3& at, float yawDegrees) {
    GameObject* g = world->CreateGameObject("Table");
    g->transform().SetPosition(at);
    g->transform().SetRotation(math::Euler(0, yawDegrees, 0));
    return g->AddComponent<T>();
  }
};

struct BarCase {
  float yaw;
  int count;
  std::vector<float> sideways;  // along the bar's right axis, per seat
};

class BarSeats : public PositioningTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarSeats, SitDistBehindBarBehindTheCentreLineAndStepSideways) {
  const BarCase& c = GetParam();
  auto* bar = Layout<CustomerPositioningBarTable>({2, 1.5f, -3}, c.yaw);
  const Transform& t = bar->transform();
  for (int i = 0; i < c.count; ++i) {
    const Vector3 seat = bar->GetCustomerPosition(i, c.count);
    // The centre is taken at ground level although the bar stands at 1.5, so a seat that kept the
    // bar's height would fail the check on y.
    const Vector3 fromCentre = seat - Vector3{2, 0, -3};
    EXPECT_NEAR(seat.y, 0, 1e-5) << "on the ground";
    EXPECT_NEAR(math::Dot(fromCentre, t.forward()), -bar->distBehindBar, 1e-5) << "seat " << i;
    EXPECT_NEAR(math::Dot(fromCentre, t.right()), c.sideways[i], 1e-5) << "seat " << i;
  }
}

// The sideways step grows with the group: two guests sit 0.125 apart, three sit 0.25 apart. Seat 0
// stays on the centre line and the others go towards the bar's left, hence the negative values.
INSTANTIATE_TEST_SUITE_P(Bars, BarSeats,
                         ::testing::Values(BarCase{0, 1, {0}}, BarCase{90, 1, {0}}, BarCase{0, 3, {0, -0.25f, -0.5f}},
                                           BarCase{-135, 3, {0, -0.25f, -0.5f}},
                                           BarCase{30, 2, {0, -0.125f}}));

TEST_F(PositioningTest, BarSettingsScaleTheRow) {
  auto* bar = Layout<CustomerPositioningBarTable>({0, 0, 0}, 0);
  bar->distBehindBar = 2;
  bar->spacing = 1;
  EXPECT_TRUE(math::ApproxEqual(bar->GetCustomerPosition(0, 1), {0, 0, -2}));
  // The third of three seats is two steps of 1 to the left and 2 behind.
  EXPECT_TRUE(math::ApproxEqual(bar->GetCustomerPosition(2, 3), {-2, 0, -2}));
}

TEST_F(PositioningTest, RoundSeatsRingTheTableStartingThirtyDegreesBelowItsRightSide) {
  auto* round = Layout<CustomerPositioningRoundTable>({3, 0.8f, 4}, 45);  // turning it changes nothing
  round->radius = 2;
  const int count = 4;
  for (int i = 0; i < count; ++i) {
    const Vector3 seat = round->GetCustomerPosition(i, count);
    // For seat 1 of 4 this is 90 - 30 = 60 degrees, which puts it at x = 3 + 1 = 4 and z = 4 +
    // 1.73 = 5.73. The cast keeps i / count from being an integer division, which would give 0 for
    // each seat.
    const float angle = static_cast<float>(i) / count * 2 * math::kPi - math::kPi / 6;
    EXPECT_NEAR(seat.x, 3 + 2 * std::cos(angle), 1e-4) << "seat " << i;
    EXPECT_NEAR(seat.z, 4 + 2 * std::sin(angle), 1e-4) << "seat " << i;
    EXPECT_EQ(seat.y, 0);
  }
  const Vector3 first = round->GetCustomerPosition(0, 1);
  EXPECT_NEAR(first.x, 3 + 2 * std::sqrt(3.0f) / 2, 1e-4);
  EXPECT_NEAR(first.z, 4 - 1, 1e-4);
}

TEST_F(PositioningTest, ARoundTableAskedForNoGroupAnswersAsForOne) {
  auto* round = Layout<CustomerPositioningRoundTable>({0, 0, 0}, 0);
  // Dividing seat 0 by a group of 0 would give NaN, which would spread into the position. The
  // answer must be the seat of a single guest instead.
  const Vector3 none = round->GetCustomerPosition(0, 0);
  EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.z));
  EXPECT_TRUE(math::ApproxEqual(none, round->GetCustomerPosition(0, 1)));
}

}  // namespace
}  // namespace bistro::testing
