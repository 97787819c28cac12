/*
 * Drives small worlds step by step and checks which trigger calls the objects receive, how often
 * and in what order. Listeners append strings such as "S:Enter:Walker" (label, event, name of the
 * other object) to the shared calls list, which the tests count or compare whole. Many tests start
 * with Build, which puts a walker on a course through a static station, and StepInside, which
 * stops it mid-overlap; they then disable, destroy or re-layer something and look at the calls
 * that follow. Later tests set up their own scenes for ordering, child colliders, sleeping bodies,
 * shape edges and a pickup sweep.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "physics_fixture.h"

namespace bistro::testing {
namespace {

class TriggerTest : public PhysicsFixture {
 protected:
  // A static trigger box 2 m wide at the origin, and a sphere (radius 0.5) at
  // x = -3.05 that crosses it along x by 0.1 m per physics step: it overlaps
  // the box from x = -1.45 (the 16th move) to x = 1.45 (the 45th).
  void Build(bool kinematic) {
    // The station gets its collider before the walker does. Calls follow collider creation order,
    // so the expected lists below name S before W; swapping these blocks would break them.
    station = Object("Station", {0, 0, 0});
    stationBox = AddBox(station, {2, 2, 2}, true);
    Listen(station, "S");
    walker = Object("Walker", {-3.05f, 0, 0});
    walkerBody = AddBody(walker, kinematic, false);
    walkerSphere = AddSphere(walker, 0.5f);
    Listen(walker, "W");
    if (kinematic) {
      walker->AddComponent<Mover>()->step = {0.1f, 0, 0};
    } else {
      // 5 m/s over a 0.02 s step is 0.1 m, the same pace as the Mover, so both kinds of body share
      // the expected counts.
      walkerBody->SetVelocity({5, 0, 0});
    }
  }
  // Steps until the walker has entered and stayed a few steps.
  void StepInside() {
    // Three Stays come after the 16th move made the Enter, so the walker stops after 19 moves at x
    // = -1.15. The limit of 100 steps ends the loop if no overlap is ever reported.
    for (int i = 0; i < 100 && Count("S:Stay:Walker") < 3; ++i) Steps(1);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(Count("S:Stay:Walker"), 3);
  }

  // Null until Build runs. The world owns these objects, so the pointers must not be used once
  // their object is destroyed or the world is reset.
  GameObject* station = nullptr;
  BoxCollider* stationBox = nullptr;
  GameObject* walker = nullptr;
  Rigidbody* walkerBody = nullptr;
  SphereCollider* walkerSphere = nullptr;
};

struct WalkCase {
  const char* name;
  bool kinematic;
};

class WalkThrough : public TriggerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkThrough, EntersOnceStaysEachStepExitsOnce) {
  Build(GetParam().kinematic);
  // 80 moves take the walker from -3.05 to 4.95, well past the last overlap at 1.45.
  Steps(80);
  EXPECT_GT(walker->transform().position().x, 3.0f);
  for (const char* side : {"S", "W"}) {
    // Comparing with a std::string compares the text; two char pointers would compare addresses.
    const std::string other = side == std::string("S") ? "Walker" : "Station";
    EXPECT_EQ(Count(std::string(side) + ":Enter:" + other), 1) << side;
    // The overlap lasts 30 steps, moves 16 to 45; the first gives the Enter and the other 29 a
    // Stay each.
    EXPECT_EQ(Count(std::string(side) + ":Stay:" + other), 29) << side;
    EXPECT_EQ(Count(std::string(side) + ":Exit:" + other), 1) << side;
  }
  // Station first (its collider is older), Enter before any Stay, Exit last.
  ASSERT_EQ(calls.size(), 62u);
  EXPECT_EQ(calls[0], "S:Enter:Walker");
  EXPECT_EQ(calls[1], "W:Enter:Station");
  EXPECT_EQ(calls[2], "S:Stay:Walker");
  // Two Enters and 2 x 29 Stays fill indexes 0 to 59, so the Exits are the last two of 62.
  EXPECT_EQ(calls[60], "S:Exit:Walker");
  EXPECT_EQ(calls[61], "W:Exit:Station");
  EXPECT_EQ(physics().triggerPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, WalkThrough,
                         ::testing::Values(WalkCase{"Kinematic", true}, WalkCase{"Dynamic", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TriggerTest, EveryEnabledComponentOfBothObjectsHearsIt) {
  Build(true);
  Listen(station, "S2");
  // A disabled listener on the same object must stay silent while its two enabled neighbours are
  // called.
  Listen(station, "Off")->SetEnabled(false);
  Listen(walker, "W2");
  StepInside();
  EXPECT_EQ(Count("S2:Enter:Walker"), 1);
  EXPECT_EQ(Count("W2:Enter:Station"), 1);
  EXPECT_EQ(Count("Off:Enter:Walker"), 0);
}

TEST_F(TriggerTest, DisablingTheTriggerMidOverlapExitsAtOnceAndStopsStays) {
  Build(true);
  StepInside();
  calls.clear();
  stationBox->SetEnabled(false);
  // Checked before any further step: the Exit calls come from within SetEnabled itself.
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Exit:Walker", "W:Exit:Station"}));
  calls.clear();
  Steps(10);
  EXPECT_TRUE(calls.empty());
  // Back on while still overlapping: a new Enter.
  stationBox->SetEnabled(true);
  // By now the walker has made 30 moves and stands at x = -0.05, still inside the box, so the
  // overlap is found afresh.
  Steps(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Enter:Walker", "W:Enter:Station"}));
}

TEST_F(TriggerTest, DestroyingTheWalkerMidOverlapExitsTheOtherSide) {
  Build(false);
  StepInside();
  calls.clear();
  // Destruction is deferred, so the walker still takes part in the physics step of this frame and
  // hears one more Stay. Its own Exit is not delivered, as it is the object going away.
  world->Destroy(walker);  // at the end of this frame
  Steps(1);
  // The station's Stay of this step, then the Exit as the walker goes.
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Stay:Walker", "W:Stay:Station", "S:Exit:Walker"}));
  calls.clear();
  Steps(10);
  EXPECT_TRUE(calls.empty());
  // What remains is the station's box, which has no body.
  EXPECT_EQ(physics().colliderCount(), 1);
  EXPECT_EQ(physics().bodyCount(), 0);
  EXPECT_EQ(physics().triggerPairCount(), 0);
}

TEST_F(TriggerTest, DeactivatingEitherObjectExitsOnlyTheSideStillActive) {
  Build(true);
  StepInside();
  calls.clear();
  // The station's listener goes inactive together with its collider, so the walker alone is told.
  station->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"W:Exit:Station"}));
  calls.clear();
  Steps(5);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TriggerTest, DisablingItselfInEnterGivesTheOtherSideNeitherCall) {
  Build(true);
  // The station's handler runs first and ends the overlap before the walker has heard of it. The
  // station gets the Exit that matches its Enter; the walker gets no Enter and therefore no Exit.
  station->GetComponent<TriggerLog>()->onEnter = [](TriggerLog& self, Collider&) {
    self.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Steps(60);
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Enter:Walker", "S:Exit:Walker"}));
}

TEST_F(TriggerTest, DestroyingTheOtherInEnterIsSafe) {
  Build(true);
  // The walker is destroyed while its own Enter is being delivered, so the remaining delivery must
  // not touch it. The reference to the other collider is dead once this handler has made the call.
  station->GetComponent<TriggerLog>()->onEnter = [this](TriggerLog&, Collider& other) {
    world->DestroyImmediate(&other.gameObject());
  };
  Steps(60);
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Enter:Walker", "S:Exit:Walker"}));
  EXPECT_EQ(physics().bodyCount(), 0);
}

// All three shapes overlap one another, so the silence of the first ten steps comes from the lack
// of a body and not from distance.
TEST_F(TriggerTest, TriggersWithoutBodiesNeverReport) {
  GameObject* a = Object("A", {0, 0, 0});
  AddBox(a, {2, 2, 2}, true);
  Listen(a, "A");
  GameObject* b = Object("B", {0.5f, 0, 0});
  AddSphere(b, 1, true);
  Listen(b, "B");
  GameObject* wall = Object("Wall", {-0.5f, 0, 0});
  AddBox(wall, {1, 1, 1});
  Listen(wall, "Wall");
  Steps(10);
  EXPECT_TRUE(calls.empty());
  // A kinematic body on one of them is enough.
  AddBody(b, true);
  Steps(1);
  EXPECT_EQ(Count("A:Enter:B"), 1);
  EXPECT_EQ(Count("B:Enter:A"), 1);
  EXPECT_EQ(Count("Wall:Enter:B"), 1);  // a solid static collider against a trigger on a body
}

TEST_F(TriggerTest, IgnoredLayersNeverTrigger) {
  ASSERT_TRUE(Layers::Define(20, "TriggerTestPlayer"));
  ASSERT_TRUE(Layers::Define(21, "TriggerTestStation"));
  Build(true);
  // The layers change after the colliders were made, and the filter must still see the new values.
  walker->layer = 20;
  station->layer = 21;
  Physics::IgnoreLayerCollision(20, 21);
  // Asked in reverse order, since an ignored pair holds both ways.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(21, 20));
  Steps(80);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TriggerTest, IgnoringLayersMidOverlapExitsAtTheNextStep) {
  Build(true);
  walker->layer = 20;
  station->layer = 21;
  StepInside();
  calls.clear();
  Physics::IgnoreLayerCollision(20, 21);
  Steps(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Exit:Walker", "W:Exit:Station"}));
  // Both sides are still active, so both heard the Exit. After 20 moves the walker is well inside
  // the box, so lifting the ignore starts a new overlap with Enter, not Stay.
  Physics::IgnoreLayerCollision(20, 21, false);
  calls.clear();
  Steps(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Enter:Walker", "W:Enter:Station"}));
}

TEST_F(TriggerTest, CallsFollowColliderCreationOrderNotObjectOrder) {
  // "Late" is the older object but gets its collider after "Early".
  GameObject* late = Object("Late", {1, 0, 0});
  // The two boxes meet only at x = 0 and have no body, so they add no calls of their own; the
  // walker's sphere reaches into both.
  GameObject* early = Object("Early", {-1, 0, 0});
  AddBox(early, {2, 2, 2}, true);
  AddBox(late, {2, 2, 2}, true);
  Listen(late, "L");
  Listen(early, "E");
  GameObject* w = Object("Walker", {0, 0, 0});
  AddBody(w, true);
  AddSphere(w, 0.5f);
  Listen(w, "W");
  Steps(1);
  // Pairs come in order of their older collider, Early before Late, and within a pair the older
  // side is called first.
  EXPECT_EQ(calls, (std::vector<std::string>{"E:Enter:Walker", "W:Enter:Early", "L:Enter:Walker", "W:Enter:Late"}));
}

TEST_F(TriggerTest, TransformMovedByGameCodeMovesItsCollider) {
  Build(true);
  // Stops the walker at x = -3.05, well short of the box, so that only moving the station can
  // bring them together.
  walker->GetComponent<Mover>()->step = {0, 0, 0};
  Steps(3);
  EXPECT_TRUE(calls.empty());
  // The box now spans x from -4 to -2 and covers the walker, although the station has no body to
  // carry its collider along.
  station->transform().SetPosition({-3, 0, 0});
  Steps(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"S:Enter:Walker", "W:Enter:Station"}));
}

TEST_F(TriggerTest, ChildColliderOfABodyReportsToItsOwnObject) {
  // The cart holds the body but no collider. Right spans x 1.5 to 2.5 and meets the pad at 2 to 3,
  // while Left is far away. The call goes to the object with the touching collider, so neither the
  // cart nor Left hears anything.
  GameObject* cart = Object("Cart", {0, 0, 0});
  AddBody(cart, true);
  Listen(cart, "Cart");
  GameObject* left = world->CreateGameObject("Left", &cart->transform());
  left->transform().SetLocalPosition({-2, 0, 0});
  AddBox(left, {1, 1, 1});
  Listen(left, "Left");
  GameObject* right = world->CreateGameObject("Right", &cart->transform());
  right->transform().SetLocalPosition({2, 0, 0});
  AddBox(right, {1, 1, 1});
  Listen(right, "Right");
  GameObject* pad = Object("Pad", {2.5f, 0, 0});
  AddBox(pad, {1, 1, 1}, true);
  Listen(pad, "Pad");
  Steps(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Right:Enter:Pad", "Pad:Enter:Right"}));
  EXPECT_EQ(right->GetComponent<BoxCollider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
}

TEST_F(TriggerTest, RestingBodyInsideATriggerEnabledLaterEnters) {
  physics().SetGroundPlane(0);
  GameObject* coin = Object("Coin", {0, 0.2f, 0});
  auto* rb = AddBody(coin, false);
  AddSphere(coin, 0.2f);
  // The coin must be asleep before the trigger exists: this shows that a new trigger finds a
  // resting body that nothing is moving. The limit of 500 steps is 10 s.
  for (int i = 0; i < 500 && !rb->IsSleeping(); ++i) Steps(1);
  ASSERT_TRUE(rb->IsSleeping());
  GameObject* pickup = Object("Pickup", {0, 0, 0});
  AddBox(pickup, {2, 2, 2}, true);
  Listen(pickup, "P");
  Steps(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"P:Enter:Coin", "P:Stay:Coin", "P:Stay:Coin"}));
}

TEST_F(TriggerTest, AnInstantiatedCopyTriggersAsItsOwnCollider) {
  Build(true);
  GameObject* copy = world->Instantiate(*station, Vector3(3, 0, 0), math::kIdentity);
  copy->name = "Copy";
  // A label of its own tells the copy's calls from the station's in the shared list.
  copy->GetComponent<TriggerLog>()->label = "C";
  copy->GetComponent<TriggerLog>()->out = &calls;
  EXPECT_GT(copy->GetComponent<BoxCollider>()->creationOrder(), walkerSphere->creationOrder());
  // The copy's box spans x 2 to 4, so the walker overlaps it from 1.55 to 4.45 and is out again
  // after 76 of the 80 moves.
  Steps(80);
  EXPECT_EQ(Count("C:Enter:Walker"), 1);
  EXPECT_EQ(Count("C:Exit:Walker"), 1);
  EXPECT_EQ(Count("S:Enter:Walker"), 1);
}

TEST_F(TriggerTest, TaggedCapsulePlayerWalksIntoSphereAndBoxTriggers) {
  GameObject* counter = Object("Counter", {2, 1, 0});
  AddBox(counter, {1, 2, 1}, true);
  GameObject* coinSpot = Object("CoinSpot", {5, 1, 0});
  AddSphere(coinSpot, 0.7f, true);
  // Captured by reference in both handlers, so it has to outlive the steps below.
  int playerEnters = 0;
  for (GameObject* g : {counter, coinSpot})
    Listen(g, g->name)->onEnter = [&](TriggerLog&, Collider& other) {
      // The bool adds 1 for the player and 0 for anything else.
      playerEnters += other.gameObject().CompareTag("Player");
    };
  GameObject* player = Object("Player", {-2.05f, 1, 0});
  player->tag = "Player";
  AddBody(player, true);
  auto* capsule = player->AddComponent<CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  player->AddComponent<Mover>()->step = {0.1f, 0, 0};
  Steps(100);
  EXPECT_EQ(playerEnters, 2);
  for (const char* name : {"Counter", "CoinSpot"}) {
    EXPECT_EQ(Count(std::string(name) + ":Enter:Player"), 1) << name;
    EXPECT_EQ(Count(std::string(name) + ":Exit:Player"), 1) << name;
  }
  // Counter spans x 1.5..2.5 and the capsule is 0.8 wide: it overlaps at x = 1.15 .. 2.85, 18 steps.
  EXPECT_EQ(Count("Counter:Stay:Player"), 17);
  EXPECT_EQ(Count("CoinSpot:Stay:Player"), 21);  // |x - 5| < 1.1: x = 3.95 .. 6.05, 22 steps
}

// Overlap is a yes or no at the edge of each pair of shapes: just inside, just outside, and
// off a box's corner, which is rounded by the box's margin (0.04 for a 1 m box).
TEST_F(TriggerTest, OverlapsEndAtTheShapesEdges) {
  // Distances follow from the sizes set in add below: a sphere reaches 0.5, a box face 0.5, and a
  // capsule 0.4 sideways and 0.9 at its tip. A sphere and a capsule therefore part at 0.9 side by
  // side and at 1.4 end to end.
  enum Shape { kSphere, kBox, kCapsule };
  // For the rounded corner, measure from the inner corner at 0.5 - 0.04 = 0.46. A sphere at 0.78
  // on each axis is 0.32 x 1.732 = 0.554 away, more than 0.5 + 0.04, so it misses; a sharp corner
  // would be only 0.485 away and would touch.
  const struct {
    const char* name;
    Shape trigger, body;
    Vector3 at;
    bool overlaps;
    Vector3 turn{0, 0, 0};  // the body's rotation, Euler degrees
  } cases[] = {
      {"spheres touching", kSphere, kSphere, {0.99f, 0, 0}, true},
      {"spheres apart", kSphere, kSphere, {1.01f, 0, 0}, false},
      {"sphere on a box face", kBox, kSphere, {0.99f, 0, 0}, true},
      {"sphere off a box face", kBox, kSphere, {1.01f, 0, 0}, false},
      {"sphere into a box corner", kBox, kSphere, {0.7f, 0.7f, 0.7f}, true},
      {"sphere off the rounded corner", kBox, kSphere, {0.78f, 0.78f, 0.78f}, false},
      {"capsule beside a sphere", kSphere, kCapsule, {0.89f, 0, 0}, true},
      {"capsule off a sphere", kSphere, kCapsule, {0.91f, 0, 0}, false},
      {"capsule tip under a sphere", kSphere, kCapsule, {0, -1.39f, 0}, true},
      {"capsule tip off a sphere", kSphere, kCapsule, {0, -1.41f, 0}, false},
      {"capsule on a box face", kBox, kCapsule, {0.89f, 0, 0}, true},
      {"capsule off a box face", kBox, kCapsule, {0.91f, 0, 0}, false},
      {"boxes touching", kBox, kBox, {0.99f, 0, 0.3f}, true},
      {"boxes apart", kBox, kBox, {1.01f, 0, 0.3f}, false},
      // A box turned 45 degrees about y: its vertical edge (rounded by the 0.04 margin)
      // reaches 0.6905 from its centre, its bounding box 0.707.
      {"turned box deep in a box", kBox, kBox, {1.0f, 0, 0}, true, {0, 45, 0}},
      {"turned box's rounded edge on a box", kBox, kBox, {1.17f, 0, 0}, true, {0, 45, 0}},
      {"turned box's rounded edge off a box", kBox, kBox, {1.2f, 0, 0}, false, {0, 45, 0}},
      {"turned box's sharp edge would touch", kBox, kBox, {1.205f, 0, 0}, false, {0, 45, 0}},
      // Corner to face along the diagonal: the bounding boxes meet, the boxes do not.
      {"box face on a turned box's edge", kBox, kBox, {0.84f, 0, 0.84f}, true, {0, 45, 0}},
      {"box face off a turned box's edge", kBox, kBox, {0.86f, 0, 0.86f}, false, {0, 45, 0}},
      {"lying capsule on a box", kBox, kCapsule, {0.3f, 0.89f, 0}, true, {0, 0, 90}},
      {"lying capsule off a box", kBox, kCapsule, {0.3f, 0.91f, 0}, false, {0, 0, 90}},
      // Turned 45 degrees about z, across the box's rounded edge (0.69 out along the diagonal).
      {"tilted capsule across a box edge", kBox, kCapsule, {0.76f, 0.76f, 0}, true, {0, 0, 45}},
      {"tilted capsule clear of a box edge", kBox, kCapsule, {0.8f, 0.8f, 0}, false, {0, 0, 45}},
  };
  auto add = [&](GameObject* g, Shape shape, bool trigger) {
    if (shape == kSphere) AddSphere(g, 0.5f, trigger);
    if (shape == kBox) AddBox(g, {1, 1, 1}, trigger);
    if (shape == kCapsule) {
      auto* c = g->AddComponent<CapsuleCollider>();
      c->radius = 0.4f;
      c->height = 1.8f;
      c->isTrigger = trigger;
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per case keeps the previous case's colliders out of the pair count.
    world = std::make_unique<World>();
    add(Object("Zone", {0, 0, 0}), c.trigger, true);
    GameObject* moving = Object("Walker", c.at);
    moving->transform().SetRotation(math::Euler(c.turn));
    AddBody(moving, true, false);
    add(moving, c.body, false);
    Steps(1);
    EXPECT_EQ(physics().triggerPairCount(), c.overlaps ? 1 : 0);
  }
}

TEST_F(TriggerTest, APickupSweepsUpScatteredCoins) {
  physics().SetGroundPlane(0);
  std::vector<Rigidbody*> coins;
  for (int i = 0; i < 12; ++i) {
    GameObject* c = Object("Coin", {static_cast<float>(i % 4) - 1.5f, 1.0f + 0.3f * static_cast<float>(i), 0});
    coins.push_back(AddBody(c, false));
    // Without enough drag a coin could roll beyond the lanes and never be picked.
    coins.back()->drag = 1;  // rolls to a stop inside the swept area
    coins.back()->angularDrag = 2;
    AddSphere(c, 0.15f);
    coins.back()->SetVelocity({static_cast<float>(i % 3) - 1, 2, static_cast<float>(i % 5) * 0.5f - 1});
  }
  Steps(150);  // scattered and settled
  int picked = 0;
  GameObject* picker = Object("Picker", {-8, 0.5f, 0});
  AddBody(picker, true);
  AddSphere(picker, 1.5f, true);
  Listen(picker, "P")->onEnter = [&](TriggerLog& self, Collider& other) {
    ++picked;
    // Deferred destruction keeps the coin alive for the rest of this call; the Exit follows when
    // it goes at the end of the frame.
    self.world().Destroy(&other.gameObject());
  };
  // Back and forth across the area, a lane at a time.
  for (float z = -6; z <= 6; z += 2) {
    // Seven lanes lie 2 m apart, so a coin between them is at most 1 m from a lane's centre line,
    // within the picker's radius of 1.5. Each lane runs 80 x 0.2 = 16 m, from x = -8 to 8.
    picker->transform().SetPosition({-8, 0.5f, z});
    for (int i = 0; i < 80; ++i) {
      picker->transform().Translate({0.2f, 0, 0});
      Steps(1);
    }
  }
  EXPECT_EQ(picked, 12);
  EXPECT_EQ(Count("P:Enter:Coin"), 12);
  EXPECT_EQ(Count("P:Exit:Coin"), 12);
  EXPECT_EQ(Count("P:Stay:Coin"), 0);  // destroyed at the end of the frame they were picked in
  // The picker's own body is the one left.
  EXPECT_EQ(physics().bodyCount(), 1);
}

TEST_F(TriggerTest, TearingDownTheWorldMidOverlapIsSafe) {
  Build(true);
  StepInside();
  // The calls list belongs to the fixture and not to the world, so Exits sent during destruction
  // can still be recorded and read afterwards.
  world.reset();
  EXPECT_EQ(calls.back(), "W:Exit:Station");
}

}  // namespace
}  // namespace bistro::testing
