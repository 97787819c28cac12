// The shipped coin templates load with what a dropped coin needs.
#include <algorithm>

#include <gtest/gtest.h>

#include "coin_fixture.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/component_registry.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/assets/resources.h"
#include "engine/engine_components.h"
#include "engine/tween/tween.h"
#include "game/register.h"

namespace bistro::testing {
namespace {

class CoinTemplatesTest : public CoinFixture {
 protected:
  // A fatal failure in here makes the test framework skip the test body, so no test runs without
  // the shipped layer settings.
  void SetUp() override {
    CoinFixture::SetUp();
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterEconomyComponents(r);
    // The shipped layers: the templates name the coin layer.
    auto settings = AssetRoots::Resolve("data/physics");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(world->GetSystem<PhysicsWorld>().LoadSettings(*settings));
  }
};

TEST_F(CoinTemplatesTest, EachCoinTemplateIsABodyWithATriggerAndACoinThatFallsAndCanBePickedUp) {
  Floor();
  float x = 0;
  for (const char* name : {"Items/Coin", "Items/CoinCard"}) {
    // Each template gets its own spot, at x = 3 and x = 6, so the second coin does not land on the
    // first.
    x += 3;
    SCOPED_TRACE(name);
    GameObject* tmpl = Resources::Load(name);
    ASSERT_NE(tmpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    const Coin* proto = tmpl->GetComponent<Coin>();
    ASSERT_NE(proto, nullptr);
    EXPECT_GE(proto->value, 1);
    EXPECT_TRUE(proto->addValue);
    ASSERT_NE(tmpl->GetComponent<Rigidbody>(), nullptr);
    ASSERT_NE(tmpl->GetComponent<SphereCollider>(), nullptr);
    EXPECT_TRUE(tmpl->GetComponent<SphereCollider>()->isTrigger);
    ASSERT_NE(tmpl->GetComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(tmpl->GetComponent<BoxCollider>()->isTrigger) << "the solid box lets it rest on the floor";

    Coin* c = world->Instantiate(*proto, Vector3{x, 1, 0}, Quaternion{1, 0, 0, 0});
    ASSERT_NE(c, nullptr);
    // No frame has run yet, so the coin must have found its body and noted its starting scale
    // while it was being instantiated.
    EXPECT_EQ(c->rb.Get(), c->GetComponent<Rigidbody>());
    EXPECT_TRUE(math::ApproxEqual(c->startScale, c->transform().localScale()));
    RunSeconds(2, kPhysicsStep);
    // The coin starts at height 1 and the floor's top is at 0. The upper limit proves that it
    // fell, the lower one that the floor held it.
    EXPECT_LT(c->transform().position().y, 0.5f) << "it fell";
    EXPECT_GT(c->transform().position().y, -0.1f) << "onto the floor, not through it";
  }
}

TEST_F(CoinTemplatesTest, APaymentSpawnsItsCoinsIntoOneGroupAndTheyScatterOverTheFloor) {
  GameObject* tmpl = Resources::Load("Items/Coin");
  ASSERT_NE(tmpl, nullptr);
  Floor();
  auto* payer = world->CreateGameObject("Table")->AddComponent<CoinReporterProbe>();
  CoinGroup* group = CoinGroup::Create(*world);
  EXPECT_EQ(group->gameObject().name, "CoinGroup");
  for (int i = 0; i < 8; ++i) ASSERT_NE(group->SpawnCoin(*tmpl, {0, 1, 0}, payer), nullptr);
  ASSERT_EQ(group->coins.size(), 8u);
  for (const Ref<Coin>& c : group->coins) {
    EXPECT_EQ(c->coinGroup.Get(), group);
    // The coin stores its payer as the reporting interface, so the probe is cast to that type for
    // the comparison.
    EXPECT_EQ(c->table.Get(), static_cast<ICoinCollectReporter*>(payer));
    // Having no parent is what lets the coins fly on after their group has been destroyed.
    EXPECT_EQ(c->transform().parent(), nullptr) << "coins are not the group's children";
  }
  RunSeconds(3, kPhysicsStep);
  // This becomes the largest distance between two coins. Comparing a coin with itself adds 0 and
  // does no harm. All eight start at the same point, so the distance comes wholly from their
  // scattering.
  float spread = 0;
  for (const Ref<Coin>& a : group->coins) {
    const Vector3 p = a->transform().position();
    EXPECT_GT(p.y, -0.1f);
    EXPECT_LT(p.y, 0.4f) << "resting on the floor";
    for (const Ref<Coin>& b : group->coins) spread = std::max(spread, math::Distance(p, b->transform().position()));
  }
  EXPECT_GT(spread, 0.5f) << "dropped at one point, they scatter";
}

// A payment drops its coins in a column over the table: on the coin layer they
// fall through each other to the floor instead of piling into a heap whose
// every coin touches its neighbours.
TEST_F(CoinTemplatesTest, CoinsAreOnTheCoinLayerAndDoNotCollideWithEachOther) {
  const int coinLayer = Layers::NameToLayer("Coin");
  // This check is fatal so that a negative number for an unknown layer never reaches the collision
  // matrix.
  ASSERT_GE(coinLayer, 0);
  EXPECT_FALSE(world->GetSystem<PhysicsWorld>().settings().matrix.Collides(coinLayer, coinLayer));
  Floor();
  float x = 0;
  for (const char* name : {"Items/Coin", "Items/CoinCard"}) {
    SCOPED_TRACE(name);
    GameObject* tmpl = Resources::Load(name);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->layer, coinLayer);
    x += 3;
    std::vector<Coin*> column;
    for (int i = 0; i < 4; ++i) {
      // The four coins start at heights 0.3, 0.6, 0.9 and 1.2 on the same vertical line, where
      // they would land on one another if they could collide.
      Coin* c = world->Instantiate(*tmpl->GetComponent<Coin>(), Vector3{x, 0.3f + 0.3f * i, 0}, Quaternion{1, 0, 0, 0});
      ASSERT_NE(c, nullptr);
      // This is set before the first frame, so it already holds when the coins begin to move.
      // Sideways speed would let them miss each other and the test would prove nothing.
      c->scatterSpeed = 0;  // straight down
      column.push_back(c);
    }
    RunSeconds(2, kPhysicsStep);
    for (Coin* c : column) EXPECT_LT(c->transform().position().y, 0.1f) << "every coin lies on the floor";
  }
}

TEST_F(CoinTemplatesTest, ATemplateWithoutACoinDropsNothing) {
  // The expected error is announced before the call that logs it. SpendCoin loads correctly but
  // carries no Coin component, so SpawnCoin returns null and the group stays empty.
  ExpectError("has no Coin component; no coin dropped");
  GameObject* tmpl = Resources::Load("Items/SpendCoin");
  ASSERT_NE(tmpl, nullptr);
  CoinGroup* group = CoinGroup::Create(*world);
  EXPECT_EQ(group->SpawnCoin(*tmpl, {0, 1, 0}, nullptr), nullptr);
  EXPECT_TRUE(group->coins.empty());
}

}  // namespace
}  // namespace bistro::testing
