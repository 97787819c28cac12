/*
 * Follows a single coin from lying on the floor, through the touch and the flight, to its landing
 * in the wallet. Contact tests move bodies with real physics steps, while the others call
 * Triggered or Collect directly and then let time run. Collect needs both a wallet and a cook
 * before it starts a flight; the coin then becomes a child of the cook, rises to an apex in world
 * space and comes down on the cook. The balance changes at landing, so tests check it on either
 * side of that moment.
 */
#include "game/economy/coin.h"

#include <cmath>

#include <gtest/gtest.h>

#include "coin_fixture.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace bistro::testing {
namespace {

class CoinTest : public CoinFixture {
 protected:
  void SetUp() override {
    CoinFixture::SetUp();
    Floor();
  }
  // Moves a kinematic cook across the floor, one physics step at a time.
  void WalkTo(MainPlayer* p, const Vector3& to, float speed = 4) {
    auto* walk = p->gameObject().AddComponent<ConstantWalk>();
    // Unit direction times speed. The velocity is fixed here once, so the walk is a straight line
    // and does not correct its course.
    walk->velocity = math::Normalized(to - p->transform().position()) * speed;
    // Stops within 0.2 of the target, since a fixed step would rarely hit it exactly, and gives up
    // after 10 seconds. The walk component is then removed so that the cook stands still.
    RunUntil([&] { return math::Distance(p->transform().position(), to) < 0.2f; }, 10, kPhysicsStep);
    world->DestroyImmediate(walk);
  }
};

TEST_F(CoinTest, AWalkingCookPicksUpARestingCoinByItsPlayerTag) {
  CoinCount* wallet = Wallet();
  MainPlayer* p = Cook({-3, 0, 0});
  Coin* c = MakeCoin({0, 0.3f, 0}, 5);
  RunSeconds(1, kPhysicsStep);  // it falls and settles
  // Checked before the walk, so the pickup below can only come from the cook's approach and not
  // from the coin's fall.
  EXPECT_FALSE(c->triggered);
  WalkTo(p, {0.2f, 0, 0});
  EXPECT_TRUE(c->triggered);
  EXPECT_TRUE(c->collected);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 5);
}

TEST_F(CoinTest, OnlyThePlayerTagTriggersACoin) {
  Wallet();
  // The cook is parked far away so that the customer is the only body that can reach the coin.
  // From x = -3 at speed 4 the customer is near x = 1 after one second, past the coin at 0.
  Cook({-20, 0, 0});
  auto* other = world->CreateGameObject("Customer");
  other->tag = "Customer";
  other->transform().SetPosition({-3, 0, 0});
  other->AddComponent<CapsuleCollider>()->center = {0, 0.95f, 0};
  other->AddComponent<Rigidbody>()->isKinematic = true;
  Coin* c = MakeCoin({0, 0.3f, 0});
  RunSeconds(1, kPhysicsStep);
  auto* walk = other->AddComponent<ConstantWalk>();
  walk->velocity = {4, 0, 0};
  RunSeconds(1, kPhysicsStep);
  EXPECT_GT(other->transform().position().x, 0.5f) << "the customer walked over the coin";
  EXPECT_FALSE(c->triggered);
  EXPECT_FALSE(c->collected);
}

TEST_F(CoinTest, ACoinWithoutAGroupCollectsItselfWhenTouched) {
  Wallet();
  Cook();
  Coin* c = MakeCoin({3, 0.05f, 0});
  c->Triggered();
  EXPECT_TRUE(c->triggered);
  EXPECT_TRUE(c->collected);
}

// With either one missing the coin is still marked collected, but no flight begins: the body stays
// dynamic, the collider stays on and the coin has no parent. The second Collect must change
// nothing either.
TEST_F(CoinTest, WithoutAWalletOrACookTheCoinStaysOnTheFloorMarkedCollected) {
  struct Case {
    const char* name;
    bool wallet;
    bool cook;
  };
  for (const Case& k : {Case{"no wallet", false, true}, Case{"no cook", true, false}}) {
    SCOPED_TRACE(k.name);
    // A new world for each row, so the cook from the first row is not still there for the row that
    // must have none.
    world = std::make_unique<World>();
    Floor();
    if (k.wallet) Wallet();
    if (k.cook) Cook();
    Coin* c = MakeCoin({3, 0.05f, 0});
    RunFrames(1);
    const Vector3 before = c->transform().position();
    c->Collect(true);
    EXPECT_TRUE(c->collected);
    EXPECT_FALSE(c->rb->isKinematic);
    EXPECT_TRUE(c->GetComponent<SphereCollider>()->enabled());
    EXPECT_FALSE(tween::IsTweening(c->gameObject()));
    EXPECT_EQ(c->transform().parent(), nullptr);
    c->Collect(true);
    RunSeconds(1.5f);
    EXPECT_FALSE(c->landed());
    // The body is still dynamic and may settle a little, so the check allows half a unit where it
    // could have asked for the exact position.
    EXPECT_LT(math::Distance(c->transform().position(), before), 0.5f);
  }
}

TEST_F(CoinTest, TheFlightStartsWithFiveSequencesFromAKinematicColliderlessCoinUnderTheCook) {
  Wallet();
  MainPlayer* p = Cook({-2, 0, 1});
  Coin* c = MakeCoin({3, 0.05f, 0}, 1, {2, 2, 2});
  RunFrames(1);
  // Read after a frame has run, so that it is the position from which Collect actually starts.
  const Vector3 start = c->transform().position();
  c->Collect(true);
  EXPECT_TRUE(c->rb->isKinematic);
  EXPECT_FALSE(c->GetComponent<SphereCollider>()->enabled());
  EXPECT_FALSE(c->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(c->transform().parent(), &p->transform());
  EXPECT_TRUE(math::ApproxEqual(c->transform().position(), start)) << "re-parenting keeps the world position";
  EXPECT_GE(c->riseTime(), Coin::kMinRise);
  EXPECT_LE(c->riseTime(), Coin::kMaxRise);
  const Vector3 up = c->apex() - start;
  const float d = math::Magnitude(up);
  EXPECT_GE(d, Coin::kMinApex - 1e-4f);
  EXPECT_LE(d, Coin::kMaxApex + 1e-4f);
  // A tilt of 45 degrees about each of two axes leaves cos 45 times cos 45, which is 0.5, of the
  // length pointing up. An apex 2 units away is therefore at least 1 unit higher.
  EXPECT_GE(up.y, 0.5f * d - 1e-4f) << "at most 45 degrees per axis from straight up";
  // Kill returns how many sequences it stopped. It comes last because it also ends the flight that
  // the checks above look at.
  EXPECT_EQ(tween::Kill(c->gameObject()), 5) << "x, y, z, rotation and scale run as separate sequences";
}

TEST_F(CoinTest, TheCoinReachesTheApexInWorldSpaceThenLandsOnAWalkingCook) {
  CoinCount* wallet = Wallet();
  MainPlayer* p = Cook({0, 0, 0});
  auto* walk = p->gameObject().AddComponent<ConstantWalk>();
  walk->velocity = {6, 0, 2};
  Coin* c = MakeCoin({2, 0.05f, 3}, 4, {1.5f, 1.5f, 1.5f});
  RunFrames(1);
  const Vector3 startScale = c->startScale;
  c->Collect(false);
  // At this step the cook, moving at about 6.3 units per second, covers under 0.03 units per
  // sample, well inside the 0.15 tolerance at the apex.
  const float step = 1.0f / 240.0f;
  float t = 0;
  bool atApex = false;
  // Runs two steps past the rise so that rounding in the summed time can't skip the apex sample.
  // atApex makes sure the sample is taken once.
  while (t < c->riseTime() + 2 * step) {
    world->Step(step);
    t += step;
    if (!atApex && t >= c->riseTime()) {
      atApex = true;
      EXPECT_LT(math::Distance(c->transform().position(), c->apex()), 0.15f)
          << "the rise is in world space: the walking cook does not drag the coin";
      EXPECT_NEAR(math::Magnitude(c->transform().localScale()), math::Magnitude(startScale * 2.0f), 0.1f);
    }
  }
  ASSERT_TRUE(atApex);
  EXPECT_FALSE(c->landed());
  RunUntil([&] { return c->landed(); }, 1, step);
  EXPECT_TRUE(c->landed());
  const Vector3 cookAt = p->transform().position();
  EXPECT_GT(cookAt.x, 4.0f) << "the cook kept walking";
  EXPECT_TRUE(math::ApproxEqual(c->transform().localPosition(), Coin::kLandingPoint, 1e-3f));
  // Adding the landing point straight to the cook's position works because this cook is neither
  // turned nor scaled. Together with the local check above it shows that the descent followed the
  // moving cook.
  EXPECT_LT(math::Distance(c->transform().position(), cookAt + Coin::kLandingPoint), 1e-2f);
  EXPECT_TRUE(math::ApproxEqual(c->transform().localScale(), startScale * 0.7f, 1e-3f));
  EXPECT_FALSE(c->gameObject().activeSelf()) << "collected without destroy: hidden";
  EXPECT_EQ(wallet->coinsCount, 4);
}

TEST_F(CoinTest, LandingWithDestroyRemovesTheCoin) {
  Wallet();
  Cook();
  Coin* c = MakeCoin({3, 0.05f, 0});
  // Held as a Ref because landing destroys the object, after which the raw coin pointer must not
  // be used.
  Ref<GameObject> coin = &c->gameObject();
  c->Collect(true);
  RunSeconds(1.3f);
  EXPECT_FALSE(coin.Get());
}

// One row of the landing test. credited is 3, the coin's value, times the multiplier at landing,
// or 0 when addValue is off.
struct MultiplierCase {
  const char* name;
  int multiplierAtStart;
  int multiplierAtLanding;
  bool addValue;
  int credited;
};

TEST_F(CoinTest, TheWalletReceivesTheValueTimesTheMultiplierReadAtLanding) {
  const MultiplierCase cases[] = {
      {"normal", 1, 1, true, 3},
      {"double earnings throughout", 2, 2, true, 6},
      {"double earnings ended mid-flight", 2, 1, true, 3},
      {"double earnings began mid-flight", 1, 2, true, 6},
      {"visual coin only", 2, 2, false, 0},
  };
  for (const MultiplierCase& k : cases) {
    SCOPED_TRACE(k.name);
    world = std::make_unique<World>();
    Floor();
    // Saved before the wallet is created, so that the wallet starts from 10. Each row has to do
    // this again because the landing in the row before it wrote a new balance.
    Prefs::SetInt(CoinCount::kKey, 10);
    CoinCount* wallet = Wallet();
    MainPlayer* p = Cook();
    Coin* c = MakeCoin({3, 0.05f, 0}, 3);
    c->addValue = k.addValue;
    RunFrames(1);
    p->coinMultiplier = k.multiplierAtStart;
    c->Collect(true);
    // Short enough to be still in flight, which is when the multiplier is swapped. For the row
    // that ends double earnings the payout is 3 x 1 = 3, although the flight began at 2.
    RunSeconds(0.3f);
    EXPECT_EQ(wallet->coinsCount, 10) << "nothing is credited before landing";
    p->coinMultiplier = k.multiplierAtLanding;
    RunSeconds(1.0f);
    EXPECT_EQ(wallet->coinsCount, 10 + k.credited);
    EXPECT_EQ(Prefs::GetInt(CoinCount::kKey, 0), 10 + k.credited);
  }
}

// The first touch already collects this coin, as it has no group. If the second touch or the
// direct Collect counted too, the wallet would hold more than 2.
TEST_F(CoinTest, ACollectedOrTriggeredCoinIgnoresFurtherTouches) {
  CoinCount* wallet = Wallet();
  Cook();
  Coin* c = MakeCoin({3, 0.05f, 0}, 2);
  c->Triggered();
  c->Triggered();
  c->Collect(true);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 2);
}

}  // namespace
}  // namespace bistro::testing
