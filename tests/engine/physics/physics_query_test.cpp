/*
 * Casts rays and overlap spheres into a row of unit boxes on the x axis and checks which colliders
 * come back, in what order and under which layer and trigger filters. Other tests change the scene
 * between queries, which shows what is seen at once and what needs a physics step first. The
 * static Physics calls take no world argument; they answer for the world that the fixture has set
 * up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/layers.h"
#include "physics_fixture.h"

namespace bistro::testing {
namespace {

class QueryTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Unit boxes along +x at 3, 6 and 9, a trigger at 1.5, a box on another layer at 4.5 off the axis.
    near = AddBox(Object("Near", {3, 0, 0}), {1, 1, 1});
    mid = AddBox(Object("Mid", {6, 0, 0}), {1, 1, 1});
    far = AddBox(Object("Far", {9, 0, 0}), {1, 1, 1});
    trigger = AddBox(Object("Zone", {1.5f, 0, 0}), {1, 1, 1}, true);
    // Near is the one box off the default layer, so a mask with or without bit 8 decides whether a
    // ray stops at it or goes on to Mid.
    near->gameObject().layer = 8;
  }
  BoxCollider* near = nullptr;
  BoxCollider* mid = nullptr;
  BoxCollider* far = nullptr;
  BoxCollider* trigger = nullptr;
};

TEST_F(QueryTest, RaycastHitsTheNearestCollider) {
  RaycastHit hit;
  // The direction has length 2, yet the distance is 2.5 in world units, from the origin to Near's
  // face at 3 - 0.5. The ray also passes through the trigger at x 1 to 2, which is left out by
  // default.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_TRUE(math::ApproxEqual(hit.point, {2.5f, 0, 0}, 1e-3f));
  EXPECT_TRUE(math::ApproxEqual(hit.normal, {-1, 0, 0}, 1e-3f));
  EXPECT_EQ(hit.transform(), &near->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // Starting inside a collider, the ray leaves it unhit.
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, mid);
}

struct RayCase {
  const char* name;
  float maxDistance;
  int layerMask;
  bool queryTriggers;
  const char* expected;  // object name, or "" for no hit
};

// QueryTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RaycastCases : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, FiltersByDistanceLayerAndTriggers) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool got = Physics::Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, hit, c.layerMask, c.queryTriggers);
  EXPECT_EQ(got ? hit.collider->gameObject().name : std::string(), c.expected);
}

// Near's face is at 2.5, which puts the limits 2 and 2.6 on either side of it. With triggers
// included, Zone wins because its face is at x = 1.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCases,
    ::testing::Values(RayCase{"Nearest", 100, Physics::kAllLayers, false, "Near"},
                      RayCase{"TooShort", 2, Physics::kAllLayers, false, ""},
                      RayCase{"JustLongEnough", 2.6f, Physics::kAllLayers, false, "Near"},
                      RayCase{"SkipsMaskedLayer", 100, ~(1 << 8), false, "Mid"},
                      RayCase{"OnlyThatLayer", 100, 1 << 8, false, "Near"},
                      RayCase{"NoLayers", 100, 0, false, ""},
                      RayCase{"Triggers", 100, Physics::kAllLayers, true, "Zone"}),
    [](const auto& p) { return std::string(p.param.name); });

// A zero direction, a distance of zero or less and a NaN origin are all refused, and the hit stays
// untouched. An infinite distance is valid.
TEST_F(QueryTest, BadRaysHitNothing) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 0, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -5, hit));
  EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, INFINITY, hit));
}

// Adding or disabling a collider shows in the very next query, without a step. Fresh has its face
// at 0.75, in front of Near, and once it is disabled the ray reaches Near again.
TEST_F(QueryTest, RaycastSeesCollidersEnabledSinceTheLastStepAndMovedOnes) {
  Steps(1);
  BoxCollider* fresh = AddBox(Object("Fresh", {1, 0, 0}), {0.5f, 0.5f, 0.5f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, fresh);
  fresh->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, near);
  // A moved static collider is where its transform says after the next step.
  near->transform().SetPosition({3, 10, 0});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, mid);
}

// The body sits on Cart and both boxes sit on its children, so a hit has to name the child's
// collider and still lead to the parent's rigidbody. The box tops are at 5 + 0.5 = 5.5.
TEST_F(QueryTest, RaycastNamesTheChildColliderOfABody) {
  GameObject* cart = Object("Cart", {0, 5, 0});
  auto* rb = AddBody(cart, true);
  GameObject* left = world->CreateGameObject("Left", &cart->transform());
  left->transform().SetLocalPosition({-1, 0, 0});
  AddBox(left, {1, 1, 1});
  GameObject* right = world->CreateGameObject("Right", &cart->transform());
  right->transform().SetLocalPosition({1, 0, 0});
  BoxCollider* rightBox = AddBox(right, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider, rightBox);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
  // Layers are the collider's own object's.
  right->layer = 9;
  Steps(1);
  // Only Right lies under x = 1, so masking out its layer leaves nothing to hit there. Left
  // belongs to the same body but keeps its own layer, and the same mask still finds it below.
  EXPECT_FALSE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, 100, hit, ~(1 << 9)));
  ASSERT_TRUE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, 100, hit, 1 << 9));
  EXPECT_EQ(hit.collider, rightBox);
  ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, {0, -1, 0}, 100, hit, ~(1 << 9)));
  EXPECT_EQ(hit.collider->gameObject().name, "Left");
}

// From x = 4.5 the faces of Near (3.5) and Mid (5.5) are both 1.0 away, so radius 1.2 touches both
// and 0.9 neither. Unlike Raycast, the overlap includes triggers unless told otherwise. A negative
// radius finds nothing.
TEST_F(QueryTest, OverlapSphereListsTouchedCollidersInCreationOrder) {
  EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 1.2f), (std::vector<Collider*>{near, mid}));
  EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 0.9f), (std::vector<Collider*>{}));
  EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 1.2f, ~(1 << 8)), (std::vector<Collider*>{mid}));
  EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 0.1f), (std::vector<Collider*>{trigger}));
  EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 0.1f, Physics::kAllLayers, false), (std::vector<Collider*>{}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
  // An object on a layer number outside 0..31 is on none of the masks.
  mid->gameObject().layer = 40;
  Steps(1);
  // Mid is still in reach, but even the default mask no longer matches it.
  EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 1.2f), (std::vector<Collider*>{near}));
}

// A query must not create the physics system as a side effect: FindSystem still returns null
// afterwards.
TEST(PhysicsWithoutWorld, QueriesFindNothing) {
  World w;
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
  EXPECT_EQ(w.FindSystem<PhysicsWorld>(), nullptr);
}

// A static collider's volume follows every change it depends on at the next step: the
// transforms all the way up, its own centre and size, its parent.
TEST_F(QueryTest, StaticColliderFollowsChangesAnywhereUpItsChain) {
  struct Case {
    const char* what;
    // Each change gets the whole chain plus a spare parent and alters one thing, so a failure
    // names the dependency that was not tracked.
    std::function<void(GameObject& top, GameObject& middle, BoxCollider& box, GameObject& elsewhere)> change;
    bool grows = false;  // probe beside the centre: only a bigger box reaches it
  };
  const std::vector<Case> cases = {
      {"top moved", [](GameObject& top, GameObject&, BoxCollider&, GameObject&) { top.transform().SetPosition({0, 5, 0}); }},
      {"middle turned",
       [](GameObject&, GameObject& middle, BoxCollider&, GameObject&) {
         middle.transform().SetLocalRotation(math::Euler({0, 90, 0}));
       }},
      {"middle scaled",
       [](GameObject&, GameObject& middle, BoxCollider&, GameObject&) { middle.transform().SetLocalScale({3, 3, 3}); }},
      {"centre moved", [](GameObject&, GameObject&, BoxCollider& box, GameObject&) { box.center = {0, 0, 2}; }},
      {"moved to another parent",
       [](GameObject&, GameObject&, BoxCollider& box, GameObject& elsewhere) {
         // The leaf keeps its local pose and so jumps to Elsewhere at z = -50. Had it kept its
         // world pose, the distance check below would fail.
         box.transform().SetParent(&elsewhere.transform(), false);
       }},
      {"grown", [](GameObject&, GameObject&, BoxCollider& box, GameObject&) { box.size = {4, 4, 4}; }, true},
  };
  for (const Case& k : cases) {
    // The chain stands at z = -30, away from the row of boxes, so the exact lists below can hold
    // only this case's box.
    GameObject* top = Object("Top", {0, 0, -30});
    GameObject* middle = world->CreateGameObject("Middle", &top->transform());
    GameObject* leaf = world->CreateGameObject("Leaf", &middle->transform());
    GameObject* elsewhere = Object("Elsewhere", {0, 0, -50});
    BoxCollider* box = AddBox(leaf, {0.5f, 0.5f, 0.5f});
    // The leaf's origin coincides with Middle's, so turning or scaling Middle moves the box only
    // because its centre is off by 1. A quarter turn takes it from +x to -z, about 1.41 away.
    box->center = {1, 0, 0};
    Steps(2);
    const Vector3 before = leaf->transform().TransformPoint(box->center);
    EXPECT_EQ(Physics::OverlapSphere(before, 0.1f), (std::vector<Collider*>{box})) << k.what;
    k.change(*top, *middle, *box, *elsewhere);
    // Growing leaves the centre in place, so the probe goes 1.5 to the side: outside the old half
    // size of 0.25, inside the new one of 2.
    const Vector3 probe = k.grows ? before + Vector3{0, 0, 1.5f} : leaf->transform().TransformPoint(box->center);
    // Keeps the test honest: a box that had not moved or grown could not reach a probe this far
    // off.
    EXPECT_GT(math::Distance(probe, before), 1.0f) << k.what;
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere(probe, 0.1f), (std::vector<Collider*>{box})) << k.what;
    // A grown box still covers its old centre, so only the moved ones must have left it.
    if (!k.grows) {
      EXPECT_TRUE(Physics::OverlapSphere(before, 0.1f).empty()) << k.what;
    }
    // Both roots go, because in one case the leaf now hangs under Elsewhere. A box left behind
    // would turn up in the next case's lists.
    world->DestroyImmediate(top);
    world->DestroyImmediate(elsewhere);
  }
}

}  // namespace
}  // namespace bistro::testing
