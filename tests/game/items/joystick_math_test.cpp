/*
 * Checks the joystick arithmetic on plain numbers, with no world or frames. Deflection turns a
 * finger's distance from the centre into a movement input rotated by 30 degrees, and FollowCentre
 * drags the centre after a finger that leaves the rim. ScreenToWorld must give the same rotation
 * for key input.
 */
#include "game/items/joystick_math.h"

#include <gtest/gtest.h>

namespace bistro::joystick {
namespace {

struct DeflectionCase {
  const char* name;
  Vector2 offset;  // finger - centre, in radii
  Vector2 input;   // world x, world z
};

class DeflectionTest : public ::testing::TestWithParam<DeflectionCase> {};

// The screen offset turned 30 degrees about the vertical axis: (x, y) -> (x cos + y sin, y cos - x sin).
TEST_P(DeflectionTest, TheScreenOffsetTurnsThirtyDegrees) {
  const DeflectionCase& c = GetParam();
  const float radius = 115.2f;
  const Vector2 centre{300, 500};
  // The offset is scaled to pixels here and must come back in radii: HalfUp puts the finger 57.6
  // px above the centre and expects 0.5 * (0.5, 0.866) = (0.25, 0.433).
  const Vector2 in = Deflection(centre + c.offset * radius, centre, radius);
  EXPECT_NEAR(in.x, c.input.x, 1e-3f);
  EXPECT_NEAR(in.y, c.input.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, DeflectionTest,
    ::testing::Values(DeflectionCase{"StraightUp", {0, 1}, {0.5f, 0.8660254f}},
                      DeflectionCase{"Right", {1, 0}, {0.8660254f, -0.5f}},
                      DeflectionCase{"Down", {0, -1}, {-0.5f, -0.8660254f}},
                      DeflectionCase{"HalfUp", {0, 0.5f}, {0.25f, 0.4330127f}},
                      DeflectionCase{"FlickPastTheRim", {0, 2.5f}, {1.25f, 2.1650635f}},
                      DeflectionCase{"Centre", {0, 0}, {0, 0}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(JoystickMath, TheCentreFollowsAFingerPastTheRimToExactlyOneRadiusBehind) {
  const Vector2 centre{100, 100};
  EXPECT_EQ(FollowCentre({150, 100}, centre, 100), centre) << "inside the rim it stays";
  EXPECT_EQ(FollowCentre({200, 100}, centre, 100), centre) << "on the rim it stays";
  // The offset is (300, 400), so the centre has to end at (340, 420), still on the line to the
  // finger.
  const Vector2 moved = FollowCentre({400, 500}, centre, 100);  // 500 px away along (0.6, 0.8)
  EXPECT_NEAR(moved.x, 400 - 60, 1e-3f);
  EXPECT_NEAR(moved.y, 500 - 80, 1e-3f);
  const Vector2 d = Vector2{400, 500} - moved;
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 100, 1e-3f);
}

TEST(JoystickMath, NoRadiusMeansNoInput) {
  // A radius of 0 cannot be divided by, so the input must be zero and the centre must come back as
  // it was passed in.
  EXPECT_EQ(Deflection({10, 10}, {0, 0}, 0), Vector2(0, 0));
  EXPECT_EQ(FollowCentre({10, 10}, {0, 0}, 0), Vector2(0, 0));
}

TEST(JoystickMath, KeysUpTheScreenWalkTheSameWayAsTheJoystick) {
  const Vector2 up = ScreenToWorld({0, 1});
  EXPECT_NEAR(up.x, 0.5f, 1e-4f);
  EXPECT_NEAR(up.y, 0.8660254f, 1e-4f);
}

}  // namespace
}  // namespace bistro::joystick
