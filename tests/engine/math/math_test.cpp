/*
 * Checks the vector, quaternion and scalar maths against hand-worked values, then against random
 * and edge input. The convention under test has +x right, +y up and +z forward, angles in degrees,
 * and Euler turns applied in the order z, x, y. Rotations are compared as rotations, so a
 * quaternion and its negation count as equal. Much of the work is on input with no proper answer,
 * such as zero vectors, straight-up views, NaN and numbers too big for an int: each has one
 * defined result. Random tests set a seed first, so a failing index can be run again.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/random.h"

namespace bistro {
namespace {

using namespace math;

std::string Str(const Vector3& v) {
  std::ostringstream os;
  os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return os.str();
}

std::string Str(const Quaternion& q) {
  std::ostringstream os;
  os << "(w=" << q.w << ", x=" << q.x << ", y=" << q.y << ", z=" << q.z << ")";
  return os.str();
}

// Returns an AssertionResult rather than a bool, so EXPECT_TRUE prints both values when the check
// fails.
testing::AssertionResult VecNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  if (ApproxEqual(a, b, eps)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Str(a) << " != " << Str(b);
}

// The failure text adds the angle between the two, since q and -q look different in print but are
// the same rotation.
testing::AssertionResult QuatNear(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
  if (ApproxEqual(a, b, eps)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Str(a) << " != " << Str(b) << " (" << Angle(a, b) << " deg apart)";
}

const Vector3 kLeft{-1, 0, 0};
const Vector3 kDown{0, -1, 0};
const Vector3 kBack{0, 0, -1};

// ------------------------------------------------------------------ Euler

TEST(Euler, YawTurnsForwardToRight) {
  EXPECT_TRUE(VecNear(Euler(0, 90, 0) * kForward, kRight));
  EXPECT_TRUE(VecNear(Euler(0, -90, 0) * kForward, kLeft));
  EXPECT_TRUE(VecNear(Euler(0, 180, 0) * kForward, kBack));
}

TEST(Euler, PositivePitchLooksDown) {
  EXPECT_TRUE(VecNear(Euler(90, 0, 0) * kForward, kDown));
  EXPECT_TRUE(VecNear(Euler(-90, 0, 0) * kForward, kUp));
  EXPECT_TRUE(VecNear(Euler(90, 0, 0) * kUp, kForward));
}

TEST(Euler, RollTurnsRightToUp) {
  EXPECT_TRUE(VecNear(Euler(0, 0, 90) * kRight, kUp));
  EXPECT_TRUE(VecNear(Euler(0, 0, 90) * kUp, kLeft));
  EXPECT_TRUE(VecNear(Euler(0, 0, 90) * kForward, kForward));
}

TEST(Euler, ZeroIsIdentity) {
  EXPECT_TRUE(QuatNear(Euler(0, 0, 0), kIdentity, 1e-7f));
  // Whole turns cancel, but sine and cosine of them are not exact in float, so the default
  // tolerance is used.
  EXPECT_TRUE(QuatNear(Euler(Vector3{360, -360, 720}), kIdentity));
}

TEST(Euler, AppliesZThenXThenY) {
  // Products read from right to left: the roll of 50 about z acts first, then the pitch of 30,
  // then the yaw of 40.
  const Quaternion expected = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
  EXPECT_TRUE(QuatNear(Euler(30, 40, 50), expected));
  // And not any other order.
  EXPECT_FALSE(QuatNear(Euler(30, 40, 50), AngleAxis(50, kForward) * AngleAxis(30, kRight) * AngleAxis(40, kUp)));
  // Applied to a vector: roll first, then pitch, then yaw.
  const Vector3 v{0.3f, -0.7f, 0.2f};
  const Vector3 stepwise = AngleAxis(40, kUp) * (AngleAxis(30, kRight) * (AngleAxis(50, kForward) * v));
  EXPECT_TRUE(VecNear(Euler(30, 40, 50) * v, stepwise));
}

TEST(Euler, VectorAndScalarOverloadsAgree) {
  EXPECT_TRUE(QuatNear(Euler(Vector3{12, -34, 56}), Euler(12, -34, 56), 1e-7f));
}

TEST(Euler, EulerAnglesOfKnownRotations) {
  EXPECT_TRUE(VecNear(EulerAngles(kIdentity), kZero));
  EXPECT_TRUE(VecNear(EulerAngles(AngleAxis(90, kUp)), {0, 90, 0}));
  // Negative turns come back in the range from 0: -90 is given as 270, and -45 below as 315.
  EXPECT_TRUE(VecNear(EulerAngles(AngleAxis(-90, kUp)), {0, 270, 0}));
  EXPECT_TRUE(VecNear(EulerAngles(AngleAxis(45, kRight)), {45, 0, 0}));
  EXPECT_TRUE(VecNear(EulerAngles(AngleAxis(-45, kRight)), {315, 0, 0}));
  EXPECT_TRUE(VecNear(EulerAngles(AngleAxis(30, kForward)), {0, 0, 30}));
  EXPECT_TRUE(VecNear(EulerAngles(AngleAxis(180, kUp)), {0, 180, 0}));
}

TEST(Euler, EulerAnglesIgnoresSignAndScaleOfQuaternion) {
  const Quaternion q = Euler(20, 30, 40);
  EXPECT_TRUE(VecNear(EulerAngles(-q), {20, 30, 40}));
  // Not a unit quaternion, so the conversion has to normalise or work from ratios.
  EXPECT_TRUE(VecNear(EulerAngles(q * 3.0f), {20, 30, 40}));
}

// Angles already in canonical form (x in [0,90) or (270,360), y and z in [0,360))
// come back unchanged.
TEST(Euler, RoundTripOfCanonicalAngles) {
  const std::vector<Vector3> table = {
      {0, 0, 0},     {10, 20, 30},   {30, 40, 50},   {45, 0, 0},     {0, 45, 0},     {0, 0, 45},
      {89, 0, 0},    {271, 0, 0},    {300, 200, 100}, {5, 355, 359},  {60, 120, 240}, {330, 10, 350},
      {80, 170, 190}, {280, 300, 60}, {1, 1, 1},      {0, 359.5f, 0}, {89.9f, 12, 34},
  };
  for (const Vector3& e : table) {
    const Vector3 back = EulerAngles(Euler(e));
    // Near a pitch of 90 a tiny change in the quaternion moves the angles a lot, so the angles get
    // a wider tolerance than the rotation.
    EXPECT_TRUE(VecNear(back, e, 2e-3f)) << "angles " << Str(e);
    EXPECT_TRUE(QuatNear(Euler(back), Euler(e))) << "angles " << Str(e);
  }
}

// Any angles, including ones out of range or past the pole, come back as the
// same rotation with each angle in [0, 360).
TEST(Euler, RoundTripOfAnyAnglesGivesSameRotation) {
  // The numbers may change while the rotation does not: (120, 30, 60) is the same as (60, 210,
  // 240), whose pitch is back within 90.
  const std::vector<Vector3> table = {
      {-30, -40, -50}, {120, 30, 60},   {180, 0, 0},     {0, 0, 180},   {-180, 90, -90}, {720, -720, 1080},
      {91, 10, 20},    {-91, 10, 20},   {135, 225, 315}, {90, 0, 0},    {-90, 0, 0},     {90, 45, 0},
      {90, 30, 20},    {-90, 30, 20},   {270, 100, 200}, {90, -170, 170}, {89.99f, 10, 20}, {89.9999f, 10, 20},
      {-89.9999f, 10, 20}, {90.0001f, 30, 40}, {450, 0, 0}, {0.001f, 0.001f, 0.001f},
  };
  for (const Vector3& e : table) {
    const Vector3 back = EulerAngles(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f) << Str(e);
      // 360 itself is excluded: a tiny negative angle plus 360 rounds to 360 in float and has to
      // be wrapped again.
      EXPECT_LT(back[i], 360.0f) << Str(e);
    }
    EXPECT_TRUE(QuatNear(Euler(back), Euler(e))) << "angles " << Str(e) << " -> " << Str(back);
  }
}

// At a pitch of 90, yaw and roll turn about the same line, so many pairs give one rotation and the
// result must settle on one: 30 and 20 become 10 and 0.
TEST(Euler, GimbalLockPutsTheTurnIntoY) {
  // Looking straight down: only y - z is defined; z is reported as 0.
  EXPECT_TRUE(VecNear(EulerAngles(Euler(90, 30, 0)), {90, 30, 0}, 1e-3f));
  EXPECT_TRUE(VecNear(EulerAngles(Euler(90, 30, 20)), {90, 10, 0}, 1e-3f));
  EXPECT_TRUE(VecNear(EulerAngles(Euler(90, 0, 0)), {90, 0, 0}, 1e-3f));
  // Looking straight up: y + z.
  EXPECT_TRUE(VecNear(EulerAngles(Euler(-90, 30, 20)), {270, 50, 0}, 1e-3f));
  EXPECT_TRUE(VecNear(EulerAngles(Euler(270, 0, 0)), {270, 0, 0}, 1e-3f));
  EXPECT_TRUE(VecNear(EulerAngles(Euler(-90, 0, 0)), {270, 0, 0}, 1e-3f));
}

TEST(Euler, RoundTripOfRandomRotations) {
  Random::InitState(1234);
  for (int i = 0; i < 2000; ++i) {
    const Quaternion q = Random::rotation();
    const Vector3 e = EulerAngles(q);
    // Compares rotations, because the angles that come back are one of several sets for the same
    // rotation; ASSERT ends the loop at the first miss.
    ASSERT_TRUE(QuatNear(Euler(e), q)) << "i=" << i << " angles " << Str(e);
  }
}

TEST(Euler, RoundTripNearThePoles) {
  // The pitches creep up to 90 and past it, to cross the point where the gimbal-lock case takes
  // over; the sign repeats it for looking up.
  for (float x : {89.0f, 89.9f, 89.99f, 89.999f, 89.9999f, 90.0f, 90.0001f, 90.001f, 90.1f}) {
    for (float y : {0.0f, 37.0f, 181.0f, 300.0f}) {
      for (float z : {0.0f, 13.0f, 250.0f}) {
        for (float sign : {1.0f, -1.0f}) {
          const Quaternion q = Euler(sign * x, y, z);
          ASSERT_TRUE(QuatNear(Euler(EulerAngles(q)), q)) << sign * x << " " << y << " " << z;
        }
      }
    }
  }
}

// ------------------------------------------------------------------ AngleAxis

TEST(AngleAxis, KnownValues) {
  EXPECT_TRUE(VecNear(AngleAxis(90, kUp) * kForward, kRight));
  EXPECT_TRUE(VecNear(AngleAxis(90, Vector3{0, 5, 0}) * kForward, kRight));  // axis normalised
  EXPECT_TRUE(QuatNear(AngleAxis(0, kUp), kIdentity, 1e-7f));
  // A zero axis has no direction, so there is no turn at all rather than NaN.
  EXPECT_TRUE(QuatNear(AngleAxis(45, kZero), kIdentity, 1e-7f));
  // A full turn has w = cos(180) = -1, the negated identity, which is the same rotation.
  EXPECT_TRUE(QuatNear(AngleAxis(360, kRight), kIdentity));
}

// ------------------------------------------------------------------ LookRotation

TEST(LookRotation, KnownValues) {
  EXPECT_TRUE(QuatNear(LookRotation(kForward), kIdentity));
  EXPECT_TRUE(QuatNear(LookRotation(kRight), Euler(0, 90, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(kLeft), Euler(0, -90, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(kBack), Euler(0, 180, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(Vector3{1, 0, 1}), Euler(0, 45, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(Vector3{0, -1, 1}), Euler(45, 0, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(Vector3{0, 0, 7}), kIdentity));  // length does not matter
  // Rolled: forward stays, up becomes right.
  EXPECT_TRUE(QuatNear(LookRotation(kForward, kRight), Euler(0, 0, -90)));
  EXPECT_TRUE(QuatNear(LookRotation(kForward, kDown), Euler(0, 0, 180)));
}

TEST(LookRotation, ForwardIsForwardAndUpIsAsCloseAsPossible) {
  const Vector3 f{0.3f, 0.5f, -0.8f};
  const Vector3 up{0.1f, 1.0f, 0.2f};
  const Quaternion q = LookRotation(f, up);
  EXPECT_TRUE(VecNear(q * kForward, Normalized(f)));
  // The right axis is up cross forward, in that order; swapped, it would point left.
  EXPECT_TRUE(VecNear(q * kRight, Normalized(Cross(up, f))));
  const Vector3 qUp = q * kUp;
  EXPECT_NEAR(Dot(qUp, Normalized(f)), 0.0f, 1e-5f);
  // Positive means the result is not upside down against the requested up.
  EXPECT_GT(Dot(qUp, up), 0.0f);
  // The up vector lies in the plane of forward and the requested up.
  EXPECT_NEAR(Dot(qUp, Cross(up, f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

TEST(LookRotation, RandomDirectionsMapForwardAndStayOrthonormal) {
  Random::InitState(99);
  for (int i = 0; i < 500; ++i) {
    const Vector3 f = Random::onUnitSphere();
    // The up vector is random too, so it may come close to the forward line, where the cross
    // product is small and rounding counts for more.
    const Vector3 up = Random::onUnitSphere();
    const Quaternion q = LookRotation(f, up);
    ASSERT_TRUE(VecNear(q * kForward, f, 1e-3f)) << i;
    ASSERT_GE(Dot(q * kUp, up), -1e-4f) << i;
  }
}

TEST(LookRotation, ZeroForwardGivesIdentity) {
  // No direction to look in: the answer is the identity itself, with a tolerance of 0.
  EXPECT_TRUE(QuatNear(LookRotation(kZero), kIdentity, 0));
  EXPECT_TRUE(QuatNear(LookRotation(kZero, kRight), kIdentity, 0));
}

// Up cross forward is zero here, so the right axis must come from somewhere else. The choice may
// depend on forward only, which is why each parallel up has to give the same rotation.
TEST(LookRotation, ForwardParallelToUpStillLooksThatWay) {
  for (const Vector3& f : {kUp, kDown, Vector3{0, 3, 0}}) {
    const Quaternion q = LookRotation(f, kUp);
    EXPECT_TRUE(VecNear(q * kForward, Normalized(f))) << Str(f);
    // Stable: any up along the same line gives the same answer.
    EXPECT_TRUE(QuatNear(q, LookRotation(f, kDown))) << Str(f);
    EXPECT_TRUE(QuatNear(q, LookRotation(f, f))) << Str(f);
    EXPECT_TRUE(QuatNear(q, LookRotation(f, Vector3{0, 1e-9f, 0}))) << Str(f);
    // Finite, unit.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  }
  // Straight up / down pitches without yaw.
  EXPECT_TRUE(QuatNear(LookRotation(kUp), Euler(-90, 0, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(kDown), Euler(90, 0, 0)));
  // Zero up is no information either.
  EXPECT_TRUE(QuatNear(LookRotation(kRight, kZero), Euler(0, 90, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(kBack, kBack), Euler(0, 180, 0)));
  EXPECT_TRUE(QuatNear(LookRotation(kForward, kForward), kIdentity));
  EXPECT_TRUE(VecNear(LookRotation(kRight, kLeft) * kForward, kRight));
}

// ------------------------------------------------------------------ Angle, RotateTowards, Slerp

TEST(QuaternionAngle, KnownValues) {
  EXPECT_NEAR(Angle(kIdentity, Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(Euler(0, 90, 0), kIdentity), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(kIdentity, Euler(0, 180, 0)), 180.0f, 1e-3f);
  // 270 degrees one way is 90 the other; the angle stays within 0 to 180.
  EXPECT_NEAR(Angle(kIdentity, Euler(0, 270, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(Euler(10, 20, 30), -Euler(10, 20, 30)), 0.0f, 1e-3f);
  // Half of 0.01 degrees has a cosine of about 1 - 4e-9, which is 1 in float, so an arc cosine
  // would return 0 here.
  EXPECT_NEAR(Angle(kIdentity, Euler(0.01f, 0, 0)), 0.01f, 1e-4f);
  EXPECT_EQ(Angle(kIdentity, kIdentity), 0.0f);
}

TEST(RotateTowards, CapsAtMaxDegrees) {
  const Quaternion to = Euler(0, 90, 0);
  const Quaternion step = RotateTowards(kIdentity, to, 30);
  EXPECT_TRUE(QuatNear(step, Euler(0, 30, 0)));
  EXPECT_NEAR(Angle(kIdentity, step), 30.0f, 1e-3f);
  EXPECT_NEAR(Angle(step, to), 60.0f, 1e-3f);
}

TEST(RotateTowards, ReachesTargetWithoutOvershoot) {
  const Quaternion from = Euler(10, 20, 30);
  const Quaternion to = Euler(-40, 100, 5);
  const float total = Angle(from, to);
  EXPECT_TRUE(QuatNear(RotateTowards(from, to, total), to));
  EXPECT_TRUE(QuatNear(RotateTowards(from, to, total + 50), to));
  EXPECT_TRUE(QuatNear(RotateTowards(from, to, 1000), to));
  // Stepping repeatedly arrives and stays.
  Quaternion q = from;
  int steps = 0;
  // Ends only when the angle is exactly 0, so the last step has to land on the target itself; the
  // count stops a run that does not.
  while (Angle(q, to) > 0.0f && steps < 1000) {
    const float before = Angle(q, to);
    q = RotateTowards(q, to, 7);
    EXPECT_LE(Angle(q, to), before);
    ++steps;
  }
  EXPECT_TRUE(QuatNear(q, to));
  EXPECT_LE(steps, static_cast<int>(std::ceil(total / 7)) + 1);
  EXPECT_TRUE(QuatNear(RotateTowards(to, to, 5), to));
}

// The sign carries through: -10 of a turn toward yaw 90 ends at yaw -10.
TEST(RotateTowards, NegativeMovesAway) {
  EXPECT_TRUE(QuatNear(RotateTowards(kIdentity, Euler(0, 90, 0), -10), Euler(0, -10, 0)));
}

TEST(RotateTowards, ZeroStaysPut) {
  EXPECT_TRUE(QuatNear(RotateTowards(Euler(1, 2, 3), Euler(40, 50, 60), 0), Euler(1, 2, 3)));
}

TEST(Slerp, Midpoints) {
  EXPECT_TRUE(QuatNear(Slerp(kIdentity, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
  EXPECT_TRUE(QuatNear(Slerp(kIdentity, Euler(90, 0, 0), 0.25f), Euler(22.5f, 0, 0)));
  EXPECT_TRUE(QuatNear(Slerp(Euler(0, 10, 0), Euler(0, 50, 0), 0.5f), Euler(0, 30, 0)));
  const Quaternion a = Euler(10, 20, 30), b = Euler(70, -20, 100);
  const Quaternion mid = Slerp(a, b, 0.5f);
  EXPECT_NEAR(Angle(a, mid), Angle(a, b) / 2, 1e-2f);
  EXPECT_NEAR(Angle(mid, b), Angle(a, b) / 2, 1e-2f);
}

TEST(Slerp, TakesTheShortWay) {
  // 270 degrees about y is -90 the short way: the middle is -45.
  EXPECT_TRUE(QuatNear(Slerp(kIdentity, Euler(0, 270, 0), 0.5f), Euler(0, -45, 0)));
  // The sign of the quaternion does not matter.
  EXPECT_TRUE(QuatNear(Slerp(kIdentity, -Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
}

TEST(Slerp, EndsAndClamping) {
  const Quaternion a = Euler(10, 20, 30), b = Euler(40, 50, 60);
  EXPECT_TRUE(QuatNear(Slerp(a, b, 0), a));
  EXPECT_TRUE(QuatNear(Slerp(a, b, 1), b));
  EXPECT_TRUE(QuatNear(Slerp(a, b, -1), a));
  EXPECT_TRUE(QuatNear(Slerp(a, b, 2), b));
  // Without the clamp t = 2 goes on along the same arc: 2 * 90 = 180.
  EXPECT_TRUE(QuatNear(SlerpUnclamped(kIdentity, Euler(0, 90, 0), 2), Euler(0, 180, 0)));
  EXPECT_TRUE(QuatNear(Slerp(a, a, 0.3f), a));
  // The ends are 0.001 degrees apart, where dividing by the sine of the angle between them breaks
  // down; a result near either end will do.
  EXPECT_TRUE(QuatNear(Slerp(a, Euler(10, 20, 30.001f), 0.5f), a));
}

TEST(Quaternion, InverseAndNormalize) {
  const Quaternion q = Euler(10, 20, 30);
  EXPECT_TRUE(QuatNear(Inverse(q) * q, kIdentity));
  EXPECT_TRUE(VecNear(Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
  EXPECT_TRUE(QuatNear(Normalize(q * 5.0f), q));
  EXPECT_NEAR(glm::length(Normalize(Quaternion(2, 0, 0, 0))), 1.0f, 1e-6f);
  // Dividing by a length of 0 would give NaN, so zero becomes the identity.
  EXPECT_TRUE(QuatNear(Normalize(Quaternion(0, 0, 0, 0)), kIdentity, 0));
}

TEST(Quaternion, ApproxEqualTreatsNegationAsSame) {
  const Quaternion q = Euler(10, 20, 30);
  EXPECT_TRUE(ApproxEqual(q, -q));
  // One degree of roll must still count as different at the default tolerance.
  EXPECT_FALSE(ApproxEqual(q, Euler(10, 20, 31)));
}

// ------------------------------------------------------------------ vectors

TEST(Vector, Angles) {
  EXPECT_NEAR(Angle(kForward, kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(kForward, kBack), 180.0f, 1e-4f);
  EXPECT_NEAR(Angle(kForward, Vector3{1, 0, 1}), 45.0f, 1e-4f);
  EXPECT_EQ(Angle(kForward, kForward), 0.0f);
  EXPECT_EQ(Angle(kZero, kForward), 0.0f);
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(kForward, kLeft, kUp), -90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(kRight, kForward, kUp), -90.0f, 1e-4f);
  // SignedAngle agrees with the direction AngleAxis turns.
  EXPECT_NEAR(SignedAngle(kForward, AngleAxis(37, kUp) * kForward, kUp), 37.0f, 1e-3f);
}

TEST(Vector, Basics) {
  EXPECT_FLOAT_EQ(Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
  EXPECT_FLOAT_EQ(Magnitude({3, 4, 0}), 5.0f);
  EXPECT_FLOAT_EQ(SqrMagnitude({3, 4, 0}), 25.0f);
  EXPECT_TRUE(VecNear(Normalized({0, 0, 5}), kForward));
  EXPECT_EQ(Normalized(kZero), kZero);
  EXPECT_TRUE(VecNear(Cross(kRight, kUp), kForward));  // glm's cross: x × y = z
  EXPECT_FLOAT_EQ(Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
}

TEST(Vector, LerpAndMoveTowards) {
  const Vector3 a{0, 0, 0}, b{10, 20, 30};
  EXPECT_TRUE(VecNear(Lerp(a, b, 0.5f), {5, 10, 15}));
  EXPECT_EQ(Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Lerp(a, b, -1.0f), a);
  EXPECT_TRUE(VecNear(LerpUnclamped(a, b, 2.0f), {20, 40, 60}));
  // a + (b - a) * t can round away from b at t = 1, so the end is asked for exactly, with parts of
  // very different size.
  EXPECT_EQ(Lerp(Vector3{0.1f, 0.2f, 0.3f}, Vector3{1e7f, -3.3f, 7.7f}, 1.0f), (Vector3{1e7f, -3.3f, 7.7f}));
  EXPECT_TRUE(VecNear(MoveTowards(a, {10, 0, 0}, 3), {3, 0, 0}));
  EXPECT_EQ(MoveTowards(a, Vector3{1, 0, 0}, 3), (Vector3{1, 0, 0}));
  // The distance is 0, so the step direction cannot be found by dividing by it.
  EXPECT_EQ(MoveTowards(a, a, 3), a);
  EXPECT_TRUE(VecNear(MoveTowards(a, {10, 0, 0}, -2), {-2, 0, 0}));
}

TEST(Vector, ClampAndProject) {
  EXPECT_TRUE(VecNear(ClampMagnitude({0, 10, 0}, 2), {0, 2, 0}));
  EXPECT_EQ(ClampMagnitude(Vector3{0, 1, 0}, 2), (Vector3{0, 1, 0}));
  EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, kUp), {1, 0, 3}));
  // The normal need not be unit length: 10 / 25 * 5 = 2 is taken off y, where 10 is the dot
  // product and 25 the squared length.
  EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, Vector3{0, 5, 0}), {1, 0, 3}));
  // A zero normal gives no plane, and the vector is left as it is.
  EXPECT_EQ(ProjectOnPlane(Vector3{1, 2, 3}, kZero), (Vector3{1, 2, 3}));
}

// ------------------------------------------------------------------ scalars

TEST(Scalar, ClampAndLerp) {
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Clamp(2, 0, 3), 2);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3.0f);
  EXPECT_EQ(Lerp(2, 4, 3.0f), 4.0f);
  EXPECT_EQ(Lerp(0.1f, 1e8f, 1.0f), 1e8f);  // the end comes out exactly
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
  // An empty range would divide by 0; it gives 0.
  EXPECT_EQ(InverseLerp(2, 2, 3), 0.0f);
  EXPECT_EQ(InverseLerp(2, 4, 10), 1.0f);
}

TEST(Scalar, MoveTowards) {
  EXPECT_EQ(MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(MoveTowards(0, 2, 3), 2.0f);
  EXPECT_EQ(MoveTowards(5, 5, 0), 5.0f);
}

TEST(Scalar, RepeatAndAngles) {
  EXPECT_FLOAT_EQ(Repeat(370, 360), 10.0f);
  EXPECT_FLOAT_EQ(Repeat(-10, 360), 350.0f);
  EXPECT_EQ(Repeat(360, 360), 0.0f);
  // -1e-8 + 360 rounds to 360 in float, yet the result must stay below 360.
  EXPECT_LT(Repeat(-1e-8f, 360), 360.0f);
  // 350 - 10 = 340, and 340 - 360 = -20 is the shorter way.
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(180, 0), 180.0f);  // (-180, 180]
  EXPECT_FLOAT_EQ(DeltaAngle(0, 720 + 45), 45.0f);
  // Half of the 20 degree difference is added to 350; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(LerpAngle(0, 90, 2.0f), 90.0f);
}

TEST(Scalar, Approximately) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Approximately(0.0f, 1e-6f));
  // The tolerance grows with the size of the values: 0.5 in a million passes, while 0.001 next to
  // 1 does not.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Approximately(0.0f, 1e-3f));
}

TEST(Scalar, LerpColor) {
  const Color a{0, 0, 0, 0}, b{1, 0.5f, 0.25f, 1};
  const Color mid = LerpColor(a, b, 0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.g, 0.25f);
  EXPECT_FLOAT_EQ(mid.b, 0.125f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_EQ(LerpColor(a, b, 7), b);
  EXPECT_EQ(LerpColor(a, b, -7), a);
}

TEST(Rounding, RoundHalfToEven) {
  struct Case {
    float in;
    int out;
  };
  // Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2. For 0.49999997, adding
  // 0.5 and rounding down would give 1, as the sum rounds to 1 in float.
  const Case table[] = {
      {0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},    {-0.5f, 0},  {-1.5f, -2}, {-2.5f, -2},
      {-3.5f, -4}, {0.0f, 0},   {-0.0f, 0},  {0.49999997f, 0}, {0.50000006f, 1}, {1.4f, 1},  {1.6f, 2},
      {-1.4f, -1}, {-1.6f, -2}, {2.0f, 2},   {-7.0f, -7},  {1e6f + 0.5f, 1000000}, {1e9f, 1000000000},
  };
  for (const Case& c : table) EXPECT_EQ(RoundHalfToEven(c.in), c.out) << c.in;
}

TEST(Rounding, TruncateToInt) {
  EXPECT_EQ(TruncateToInt(2.9f), 2);
  // The fraction is dropped toward zero; rounding down would give -3.
  EXPECT_EQ(TruncateToInt(-2.9f), -2);
  EXPECT_EQ(TruncateToInt(0.99f), 0);
  EXPECT_EQ(TruncateToInt(-0.99f), 0);
  EXPECT_EQ(TruncateToInt(5.0f), 5);
  EXPECT_EQ(TruncateToInt(-5.0f), -5);
}

// Converting a float that does not fit, or NaN, to int is undefined in C++, so the range has to be
// tested before the cast.
TEST(Rounding, OutOfRangeSaturates) {
  EXPECT_EQ(TruncateToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(TruncateToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(RoundHalfToEven(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundHalfToEven(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
  EXPECT_EQ(RoundHalfToEven(std::nanf("")), 0);
}

}  // namespace
}  // namespace bistro
