#include <gtest/gtest.h>

#include "world_fixture.h"

namespace bistro::testing {
namespace {

struct Caller : Component {
  BISTRO_COMPONENT(Caller)
  template <class V>
  void Fields(V&) {}
  std::vector<float> firedAt;
  void Fire() { firedAt.push_back(Time::time); }
};

class InvokeTest : public WorldFixture {
 protected:
  Caller* MakeCaller() { return world->CreateGameObject("C")->AddComponent<Caller>(); }
  static constexpr float kDt = 0.1f;
};

TEST_F(InvokeTest, RunsOnceWhenDueInGameTime) {
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.3f, &Caller::Fire);
  EXPECT_TRUE(c->IsInvoking("Fire"));
  RunFrames(2, kDt);
  EXPECT_TRUE(c->firedAt.empty());
  RunFrames(1, kDt);
  ASSERT_EQ(c->firedAt.size(), 1u);
  EXPECT_NEAR(c->firedAt[0], 0.3f, 1e-5);
  EXPECT_FALSE(c->IsInvoking("Fire"));
  RunFrames(5, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
}

TEST_F(InvokeTest, LaterCallDoesNotCancelEarlierOne) {
  // A second boost started before the first ends is cut short when the first one's disable fires.
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.5f, &Caller::Fire);
  RunFrames(2, kDt);
  c->Invoke("Fire", 0.5f, &Caller::Fire);
  RunFrames(10, kDt);
  ASSERT_EQ(c->firedAt.size(), 2u);
  EXPECT_NEAR(c->firedAt[0], 0.5f, 1e-5);
  EXPECT_NEAR(c->firedAt[1], 0.7f, 1e-5);
}

TEST_F(InvokeTest, CancelByNameOrAll) {
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.2f, &Caller::Fire);
  c->Invoke("Other", 0.2f, &Caller::Fire);
  c->CancelInvoke("Fire");
  EXPECT_FALSE(c->IsInvoking("Fire"));
  EXPECT_TRUE(c->IsInvoking("Other"));
  RunFrames(3, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
  c->InvokeRepeating("Fire", 0, 0.1f, &Caller::Fire);
  c->Invoke("Other", 1, &Caller::Fire);
  c->CancelInvoke();
  RunFrames(20, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
}

TEST_F(InvokeTest, RepeatingKeepsItsRate) {
  Caller* c = MakeCaller();
  c->InvokeRepeating("Fire", 0.2f, 0.3f, &Caller::Fire);
  RunFrames(12, kDt);  // up to 1.2 s: 0.2, 0.5, 0.8, 1.1
  ASSERT_EQ(c->firedAt.size(), 4u);
  EXPECT_NEAR(c->firedAt[3], 1.1f, 1e-4);
}

TEST_F(InvokeTest, TimeScaleZeroHoldsCalls) {
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.2f, &Caller::Fire);
  Time::timeScale = 0;
  RunFrames(30, kDt);
  EXPECT_TRUE(c->firedAt.empty());
  Time::timeScale = 1;
  RunFrames(2, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
}

TEST_F(InvokeTest, DestroyedOwnerNeverRunsAndDeactivatedOwnerWaits) {
  Caller* gone = MakeCaller();
  gone->Invoke("Fire", 0.1f, &Caller::Fire);
  world->DestroyImmediate(&gone->gameObject());
  Caller* sleeper = MakeCaller();
  sleeper->Invoke("Fire", 0.2f, &Caller::Fire);
  sleeper->gameObject().SetActive(false);
  RunFrames(10, kDt);  // would crash if the destroyed one ran
  EXPECT_TRUE(sleeper->firedAt.empty());
  EXPECT_TRUE(sleeper->IsInvoking("Fire"));
  sleeper->gameObject().SetActive(true);
  RunFrames(1, kDt);
  ASSERT_EQ(sleeper->firedAt.size(), 1u);
}

}  // namespace
}  // namespace bistro::testing
