/*
 * Pins down which lifecycle calls a component gets and in what order, from creation through
 * activation, updates and destruction. Recorder components append entries such as "A:Update" to a
 * shared journal, and the tests compare it after running frames. They clear it between steps, so
 * an expected list covers just the calls since the last clear. Refs show when a destroyed
 * component is really gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

using ::testing::ElementsAre;

class Lifecycle : public WorldFixture {
 protected:
  // The journal outlives a single test, so it is cleared here to keep out entries from an earlier
  // one.
  void SetUp() override {
    WorldFixture::SetUp();
    Journal().clear();
    Time::fixedDeltaTime = 1.0f;  // no fixed steps in a 1/30 s frame unless a test wants them
  }
  // The label is set after AddComponent. On an active object Awake and OnEnable have run by then
  // and are logged with an empty label; under an inactive parent they come later and carry it.
  Recorder* Make(const std::string& label, Transform* parent = nullptr) {
    GameObject* g = world->CreateGameObject(label, parent);
    auto* r = g->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(Lifecycle, AddComponentAwakensAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
  Make("A");
  EXPECT_THAT(Journal(), ElementsAre(":Awake", ":OnEnable"));  // label set after AddComponent returned
  Journal().clear();
  RunFrames(2);
  EXPECT_THAT(Journal(), ElementsAre("A:Start", "A:Update", "A:LateUpdate", "A:Update", "A:LateUpdate"));
}

TEST_F(Lifecycle, InstantiateIsDepthFirstAndRunsCreationBeforeReturning) {
  // Templates get their labels before anything runs and the copies take them over, so here even
  // Awake is logged with a name.
  GameObject* tpl = world->CreateTemplate("Root");
  tpl->AddComponent<Recorder>()->label = "root";
  GameObject* c1 = world->CreateTemplate("C1", &tpl->transform());
  c1->AddComponent<Recorder>()->label = "c1";
  GameObject* g = world->CreateTemplate("G", &c1->transform());
  g->AddComponent<Recorder>()->label = "g";
  GameObject* c2 = world->CreateTemplate("C2", &tpl->transform());
  c2->AddComponent<Recorder>()->label = "c2";
  EXPECT_TRUE(Journal().empty()) << "templates never run";

  world->Instantiate(*tpl);
  // G, a child of C1, comes before C1's sibling C2, and each component gets both Awake and
  // OnEnable before the next one gets any. All of it is done when Instantiate returns, without a
  // frame.
  EXPECT_THAT(Journal(), ElementsAre("root:Awake", "root:OnEnable", "c1:Awake", "c1:OnEnable", "g:Awake",
                                     "g:OnEnable", "c2:Awake", "c2:OnEnable"));
  Journal().clear();
  RunFrames(1);
  EXPECT_THAT(Matching(":Update"), ElementsAre("root:Update", "c1:Update", "g:Update", "c2:Update"));
}

TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Recorder* spawner = Make("S");
  bool spawned = false;
  spawner->onUpdate = [&](Recorder&) {
    // Keeps the second frame from making another N, which would add to the journal.
    if (spawned) return;
    spawned = true;
    Make("N");
  };
  RunFrames(1);
  EXPECT_TRUE(Matching("N:").empty()) << "an object made in Update gets no Update or LateUpdate before its Start";
  // One from S and one from N: the new object awakens at once, inside the update, and just its
  // Start waits.
  EXPECT_EQ(Matching(":Awake").size(), 2u);
  Journal().clear();
  RunFrames(1);
  EXPECT_THAT(Matching("N:"), ElementsAre("N:Start", "N:Update", "N:LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectAwakensOnFirstActivationAndStartsThen) {
  GameObject* parent = world->CreateGameObject("P");
  parent->SetActive(false);
  Recorder* child = Make("K", &parent->transform());
  child->label = "K";
  EXPECT_TRUE(Journal().empty());
  RunFrames(2);
  EXPECT_TRUE(Journal().empty());
  parent->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("K:Awake", "K:OnEnable"));
  RunFrames(1);
  EXPECT_THAT(Matching("K:"), ElementsAre("K:Awake", "K:OnEnable", "K:Start", "K:Update", "K:LateUpdate"));
}

TEST_F(Lifecycle, SetActiveRunsOnEnableAndOnDisableThroughTheSubtree) {
  Recorder* a = Make("A");
  Recorder* b = Make("B", &a->transform());
  b->gameObject().SetActive(true);
  RunFrames(1);
  Journal().clear();
  a->gameObject().SetActive(false);
  EXPECT_THAT(Journal(), ElementsAre("A:OnDisable", "B:OnDisable"));
  EXPECT_FALSE(b->gameObject().activeInHierarchy());
  EXPECT_TRUE(b->gameObject().activeSelf());
  RunFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("A:OnDisable", "B:OnDisable")) << "inactive objects are not updated";
  Journal().clear();
  // B is already inactive through its parent, so this logs nothing; it only clears B's own flag,
  // which keeps B off when A returns.
  b->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("A:OnEnable")) << "a child off by itself stays off";
}

TEST_F(Lifecycle, DisabledComponentGetsNoStartUntilEnabled) {
  Recorder* a = Make("A");
  a->SetEnabled(false);
  RunFrames(2);
  // Awake and OnEnable ran inside Make, before SetEnabled(false). The two frames add neither Start
  // nor Update.
  EXPECT_THAT(Journal(), ElementsAre(":Awake", ":OnEnable", "A:OnDisable"));
  Journal().clear();
  a->SetEnabled(true);
  RunFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"));
}

// Start runs in creation order, however often a component is switched off and on before it: C
// still starts between B and D. A's place is before B, so the pass has gone by it when B's Start
// enables A. A then gets OnEnable at once, but no Start, Update or LateUpdate until the next
// frame.
TEST_F(Lifecycle, AComponentWaitingForStartKeepsItsPlaceAndStartsAfterItsEnable) {
  Recorder* a = Make("A");
  a->SetEnabled(false);
  RunFrames(3);
  Recorder* b = Make("B");
  Recorder* c = Make("C");
  c->SetEnabled(false);
  Make("D");
  c->SetEnabled(true);
  // B's Start enables A, which waits in an earlier place: A starts in the next frame's pass.
  b->onStart = [&](Recorder&) { a->SetEnabled(true); };
  Journal().clear();
  RunFrames(2);
  EXPECT_THAT(Journal(), ElementsAre("B:Start", "A:OnEnable", "C:Start", "D:Start", "B:Update", "C:Update", "D:Update",
                                     "B:LateUpdate", "C:LateUpdate", "D:LateUpdate",  //
                                     "A:Start", "A:Update", "B:Update", "C:Update", "D:Update", "A:LateUpdate",
                                     "B:LateUpdate", "C:LateUpdate", "D:LateUpdate"));
}

TEST_F(Lifecycle, ExecutionOrderComesBeforeCreationOrder) {
  Recorder* first = Make("first");
  // An ordinary Recorder despite its label: it has the same order as first and runs after it, by
  // creation.
  Recorder* early = world->CreateGameObject("E")->AddComponent<Recorder>();
  early->label = "early";
  // The order is read when the component is registered: set through a subclass.
  struct Early : Recorder {
    // Lower values run earlier, so this one, created last, goes ahead of the other two.
    int ExecutionOrder() const override { return -100; }
  };
  auto* e2 = world->CreateGameObject("E2")->AddComponent<Early>();
  e2->label = "e2";
  (void)first;
  RunFrames(1);
  EXPECT_THAT(Matching(":Update"), ElementsAre("e2:Update", "first:Update", "early:Update"));
}

// A frame's fixed steps come before its Start pass, so a new component gets none in its first
// frame. After that, 0.1 s holds five steps of 0.02.
TEST_F(Lifecycle, FixedUpdateFollowsScaledTime) {
  Make("A");
  Time::fixedDeltaTime = 0.02f;
  RunFrames(1, 0.1f);  // 5 physics steps
  EXPECT_EQ(Matching("A:FixedUpdate").size(), 0u) << "not started yet in its first frame's fixed steps";
  Journal().clear();
  RunFrames(1, 0.1f);
  EXPECT_EQ(Matching("A:FixedUpdate").size(), 5u);
  Journal().clear();
  // At scale 0 no fixed time builds up, yet Update still runs in each frame.
  Time::timeScale = 0;
  RunFrames(3, 0.1f);
  EXPECT_EQ(Matching("A:FixedUpdate").size(), 0u);
  EXPECT_EQ(Matching("A:Update").size(), 3u);
  Time::timeScale = 0.5f;
  Journal().clear();
  // Each frame adds 0.05 s, which is 2.5 steps. The half step left over has to carry into the
  // second frame to make five in all.
  RunFrames(2, 0.1f);  // 0.1 s of game time
  EXPECT_EQ(Matching("A:FixedUpdate").size(), 5u);
}

TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndCallsOnDisableThenOnDestroy) {
  Recorder* a = Make("A");
  Recorder* b = Make("B", &a->transform());
  RunFrames(1);
  Ref<Recorder> ra = a, rb = b;
  Journal().clear();
  // Destroying its own object from Update is allowed because the removal waits: A and its child B
  // finish the frame, LateUpdate included. Then OnDisable runs through the whole subtree before
  // the first OnDestroy.
  a->onUpdate = [&](Recorder& self) { self.world().Destroy(&self.gameObject()); };
  RunFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate", "A:OnDisable",
                                     "B:OnDisable", "A:OnDestroy", "B:OnDestroy"));
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(world->ObjectCount(), 0);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsForGameTime) {
  Recorder* a = Make("A");
  Ref<Recorder> r = a;
  // The object is still there at 0.4 s and gone by 0.6 s, on either side of the delay.
  world->Destroy(&a->gameObject(), 0.5f);
  RunSeconds(0.4f);
  EXPECT_TRUE(r);
  RunSeconds(0.2f);
  EXPECT_FALSE(r);
}

TEST_F(Lifecycle, ApplicationFocusReachesActiveComponents) {
  Make("A");
  Recorder* off = Make("Off");
  RunFrames(1);
  off->gameObject().SetActive(false);
  // Comes after the deactivation, which logs an OnDisable of its own.
  Journal().clear();
  world->SetApplicationFocus(false);
  EXPECT_THAT(Journal(), ElementsAre("A:Blur"));
}

}  // namespace
}  // namespace bistro::testing
