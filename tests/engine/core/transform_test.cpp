/*
 * Checks that transforms combine position, rotation and scale through their parents, follow fixed
 * axis conventions and find children by path. It also checks that world values kept between reads
 * never go stale. For that, small recursive helpers work out the world values from the locals
 * alone, and the test compares the two after a series of changes. The world version is the signal
 * under test: it must move with a change that affects a transform and stay put otherwise.
 */
#include <gtest/gtest.h>

#include <functional>

#include "world_fixture.h"

namespace bistro::testing {
namespace {

class TransformTest : public WorldFixture {};

TEST_F(TransformTest, WorldValuesComposeThroughParentChain) {
  Transform& a = world->CreateGameObject("A")->transform();
  Transform& b = world->CreateGameObject("B", &a)->transform();
  a.SetPosition({10, 0, 0});
  a.SetEulerAngles({0, 90, 0});
  a.SetLocalScale({2, 2, 2});
  b.SetLocalPosition({0, 0, 1});  // one unit forward of A, scaled by 2, turned to +x
  // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 along
  // x, which gives 12.
  EXPECT_TRUE(math::ApproxEqual(b.position(), {12, 0, 0}));
  EXPECT_TRUE(math::ApproxEqual(b.forward(), {1, 0, 0}));
  EXPECT_TRUE(math::ApproxEqual(b.lossyScale(), {2, 2, 2}));
  const Vector3 p{3, -1, 7};
  EXPECT_TRUE(math::ApproxEqual(b.InverseTransformPoint(b.TransformPoint(p)), p));
  // A direction is turned but neither scaled nor moved: the result has length 1 although A has a
  // scale of 2.
  EXPECT_TRUE(math::ApproxEqual(a.TransformDirection({0, 0, 1}), {1, 0, 0}));
  // Sets a world position, so the local one has to be worked back through A's offset, turn and
  // scale.
  b.SetPosition({0, 5, 0});
  EXPECT_TRUE(math::ApproxEqual(b.position(), {0, 5, 0}));
  // No turn in world terms, so the local rotation has to cancel A's 90 degrees for forward to read
  // +z.
  b.SetRotation(math::Euler(0, 0, 0));
  EXPECT_TRUE(math::ApproxEqual(b.forward(), {0, 0, 1}));
}

TEST_F(TransformTest, EulerAxesFollowTheLeftHandedYUpConvention) {
  Transform& t = world->CreateGameObject("T")->transform();
  // A positive turn about y swings forward to +x, one about x tips it down to -y, and one about z
  // rolls up over to -x.
  struct Case {
    Vector3 euler, forward, up;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    t.SetEulerAngles(c.euler);
    EXPECT_TRUE(math::ApproxEqual(t.forward(), c.forward)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    EXPECT_TRUE(math::ApproxEqual(t.up(), c.up)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = world->CreateGameObject("T")->transform();
  t.SetPosition({1, 0, 1});
  // The target is a point, not a direction: from (1, 0, 1) to (1, 0, -4) is (0, 0, -5), so forward
  // becomes -z and the y angle 180.
  t.LookAt({1, 0, -4});
  EXPECT_TRUE(math::ApproxEqual(t.forward(), {0, 0, -1}));
  EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3);
}

TEST_F(TransformTest, FindWalksNamePaths) {
  Transform& a = world->CreateGameObject("Level")->transform();
  Transform& k = world->CreateGameObject("Kitchen", &a)->transform();
  Transform& c = world->CreateGameObject("Cooker1", &k)->transform();
  // Each part of the path names a direct child of the transform reached so far, starting below the
  // one that is asked.
  EXPECT_EQ(a.Find("Kitchen/Cooker1"), &c);
  EXPECT_EQ(a.Find("Kitchen/Nope"), nullptr);
  EXPECT_EQ(a.Find("Cooker1"), nullptr) << "direct children only at each step";
  EXPECT_EQ(c.GetSiblingIndex(), 0);
}


// The world values worked out from the locals alone, the way the chain composes them.
Vector3 FromLocalsPoint(const Transform& t, const Vector3& p) {
  // Scale first, then rotation, then translation. Another order would turn or scale the offset
  // too. The result is in the parent's space and goes up the chain from there.
  const Vector3 local = t.localRotation() * (t.localScale() * p) + t.localPosition();
  return t.parent() ? FromLocalsPoint(*t.parent(), local) : local;
}
Vector3 FromLocalsPosition(const Transform& t) {
  // The local position is already in the parent's space, so the transform's own rotation and scale
  // play no part.
  return t.parent() ? FromLocalsPoint(*t.parent(), t.localPosition()) : t.localPosition();
}
Quaternion FromLocalsRotation(const Transform& t) {
  // Normalizing after each product keeps rounding from building up along the chain. The test
  // compares exactly, so the same steps in another order could fail on the last bits.
  return t.parent() ? math::Normalize(FromLocalsRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
Vector3 FromLocalsScale(const Transform& t) {
  // Multiplies the scales axis by axis and ignores rotation, so under a turned child with uneven
  // scales above it this is not the true shape.
  return t.parent() ? FromLocalsScale(*t.parent()) * t.localScale() : t.localScale();
}

// World values are kept between changes: after any change anywhere up the chain (or of the
// chain itself) they read exactly what the locals give, and the world version moves; with
// no change it stays.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
  Transform& root = world->CreateGameObject("Root")->transform();
  Transform& mid = world->CreateGameObject("Mid", &root)->transform();
  Transform& leaf = world->CreateGameObject("Leaf", &mid)->transform();
  Transform& other = world->CreateGameObject("Other")->transform();
  root.SetLocalPosition({1, 2, 3});
  mid.SetLocalEulerAngles({10, 20, 30});
  leaf.SetLocalPosition({0.5f, 0, -2});
  other.SetLocalPosition({-4, 0, 1});
  other.SetLocalScale({2, 2, 2});
  // The changes build on each other: each starts from what the one before left behind. So mid goes
  // under other, back under root and then to the top, and reordering the rows changes what they
  // test.
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"root moved", [&] { root.SetLocalPosition({7, 0, -1}); }},
      {"root turned", [&] { root.SetLocalEulerAngles({0, 45, 0}); }},
      {"root scaled", [&] { root.SetLocalScale({1, 3, 0.5f}); }},
      {"mid placed in world", [&] { mid.SetPosition({2, 2, 2}); }},
      {"mid turned in world", [&] { mid.SetRotation(math::Euler(5, 0, 90)); }},
      {"mid rotated", [&] { mid.Rotate({0, 30, 0}); }},
      {"mid rotated in world", [&] { mid.Rotate({15, 0, 0}, true); }},
      {"mid moved over", [&] { mid.SetParent(&other); }},
      {"mid moved over, locals kept", [&] { mid.SetParent(&root, false); }},
      {"mid made a root", [&] { mid.SetParent(nullptr); }},
      {"leaf turned to look", [&] { leaf.LookAt({0, 10, 0}); }},
      {"leaf translated", [&] { leaf.Translate({1, 1, 1}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // The reads that follow bring the kept values up to date, so the change has something to make
    // stale. Reading alone must not move the version.
    const uint64_t before = leaf.worldVersion();
    (void)leaf.position();
    (void)leaf.rotation();
    (void)leaf.lossyScale();
    (void)leaf.localToWorldMatrix();
    EXPECT_EQ(leaf.worldVersion(), before);
    c.apply();
    // Many of the changes are made to root or mid, and the leaf's version has to move all the
    // same.
    EXPECT_NE(leaf.worldVersion(), before);
    // Exact comparison, so a stale value fails even if it is only slightly off.
    EXPECT_EQ(leaf.position(), FromLocalsPosition(leaf));
    EXPECT_EQ(leaf.rotation(), FromLocalsRotation(leaf));
    EXPECT_EQ(leaf.lossyScale(), FromLocalsScale(leaf));
    // Only approximate, since going through a matrix rounds differently from combining the parts
    // one by one.
    EXPECT_TRUE(math::ApproxEqual(Vector3(leaf.localToWorldMatrix() * glm::vec4(0, 0, 0, 1)), leaf.position()));
    EXPECT_EQ(mid.position(), FromLocalsPosition(mid));
  }
}

// A change below leaves the world values above (and beside) alone.
TEST_F(TransformTest, AChangeBelowKeepsTheWorldVersionAbove) {
  Transform& root = world->CreateGameObject("Root")->transform();
  Transform& a = world->CreateGameObject("A", &root)->transform();
  Transform& b = world->CreateGameObject("B", &root)->transform();
  // Here b is a sibling of a, so a change to a touches neither b's chain nor the root's.
  const uint64_t rootVersion = root.worldVersion(), bVersion = b.worldVersion();
  a.SetLocalPosition({1, 0, 0});
  EXPECT_EQ(root.worldVersion(), rootVersion);
  EXPECT_EQ(b.worldVersion(), bVersion);
}

}  // namespace
}  // namespace bistro::testing
