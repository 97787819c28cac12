// The frame visits, for Update, LateUpdate, FixedUpdate and focus, only the components whose
// type defines that call; the calls each component gets, and their order, stay as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "recorder.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

using ::testing::ElementsAre;

class Plain : public Component {
  BISTRO_COMPONENT(Plain)
 public:
  template <class V>
  void Fields(V&) {}
};
BISTRO_COMPONENT_IMPL(Plain)

class LateOnly : public Component {
  BISTRO_COMPONENT(LateOnly)
 public:
  std::string label;
  template <class V>
  void Fields(V&) {}
  void LateUpdate() override { Journal().push_back(label + ":LateUpdate"); }
};
BISTRO_COMPONENT_IMPL(LateOnly)

class UpdateOnly : public Component {
  BISTRO_COMPONENT(UpdateOnly)
 public:
  std::string label;
  std::function<void()> onUpdate;
  template <class V>
  void Fields(V&) {}
  void Start() override { Journal().push_back(label + ":Start"); }
  void Update() override {
    Journal().push_back(label + ":Update");
    if (onUpdate) onUpdate();
  }
};
BISTRO_COMPONENT_IMPL(UpdateOnly)

// Its base's Update counts for it; it adds FixedUpdate.
class UpdateAndFixed : public UpdateOnly {
  BISTRO_COMPONENT(UpdateAndFixed)
 public:
  template <class V>
  void Fields(V&) {}
  void FixedUpdate() override {}
};
BISTRO_COMPONENT_IMPL(UpdateAndFixed)

// A subclass without the macro: nothing says which calls it defines, so it gets every one.
struct LateWithUpdate : LateOnly {
  void Update() override { Journal().push_back(label + ":Update"); }
};

constexpr unsigned Bits(std::initializer_list<FrameHook> hooks) {
  unsigned b = 0;
  for (FrameHook h : hooks) b |= 1u << h;
  return b;
}

TEST(FrameHooks, ATypeNamesTheCallsItOrABaseDefines) {
  const struct {
    std::unique_ptr<Component> component;
    unsigned hooks;
  } cases[] = {
      {std::make_unique<Plain>(), 0},
      {std::make_unique<LateOnly>(), Bits({kHookLateUpdate})},
      {std::make_unique<UpdateOnly>(), Bits({kHookUpdate})},
      {std::make_unique<UpdateAndFixed>(), Bits({kHookUpdate, kHookFixedUpdate})},
      {std::make_unique<Recorder>(), kAllFrameHooks},
      {std::make_unique<LateWithUpdate>(), kAllFrameHooks},
  };
  for (const auto& c : cases) EXPECT_EQ(c.component->FrameHooks(), c.hooks) << c.component->TypeName();
}

class EnterOnly : public Component {
  BISTRO_COMPONENT(EnterOnly)
 public:
  template <class V>
  void Fields(V&) {}
  void OnTriggerEnter(Collider&) override {}
};
BISTRO_COMPONENT_IMPL(EnterOnly)

// Its base's Enter counts for it; it adds Stay and Exit.
class EnterStayExit : public EnterOnly {
  BISTRO_COMPONENT(EnterStayExit)
 public:
  template <class V>
  void Fields(V&) {}
  void OnTriggerStay(Collider&) override {}
  void OnTriggerExit(Collider&) override {}
};
BISTRO_COMPONENT_IMPL(EnterStayExit)

// Without the macro nothing says which trigger calls it defines: it gets every one.
struct EnterWithStay : EnterOnly {
  void OnTriggerStay(Collider&) override {}
};

TEST(TriggerHooks, ATypeNamesTheTriggerCallsItOrABaseDefines) {
  const struct {
    std::unique_ptr<Component> component;
    unsigned hooks;
  } cases[] = {
      {std::make_unique<Plain>(), 0},
      {std::make_unique<LateOnly>(), 0},
      {std::make_unique<EnterOnly>(), 1u << kHookTriggerEnter},
      {std::make_unique<EnterStayExit>(), kAllTriggerHooks},
      {std::make_unique<EnterWithStay>(), kAllTriggerHooks},
  };
  for (const auto& c : cases) EXPECT_EQ(c.component->TriggerHooks(), c.hooks) << c.component->TypeName();
}

TEST(TriggerHooks, AComponentKeepsItsTypesHooksOnceInAWorld) {
  World world;
  auto* c = world.CreateGameObject("a")->AddComponent<EnterOnly>();
  EXPECT_EQ(c->triggerHooks(), 1u << kHookTriggerEnter);
}

TEST(TriggerHooks, AnObjectTakesTheCallsOfItsComponentsAsTheyComeAndGo) {
  World world;
  GameObject* g = world.CreateGameObject("a");
  EXPECT_EQ(g->triggerHooksAny(), 0u);
  auto* enter = g->AddComponent<EnterOnly>();
  EXPECT_EQ(g->triggerHooksAny(), 1u << kHookTriggerEnter);
  auto* all = g->AddComponent<EnterStayExit>();
  EXPECT_EQ(g->triggerHooksAny(), kAllTriggerHooks);
  world.DestroyImmediate(all);
  EXPECT_EQ(g->triggerHooksAny(), 1u << kHookTriggerEnter);
  world.DestroyImmediate(enter);
  EXPECT_EQ(g->triggerHooksAny(), 0u);
  // A copy takes its own components' calls.
  g->AddComponent<EnterStayExit>();
  GameObject* copy = world.Instantiate(*g);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->triggerHooksAny(), kAllTriggerHooks);
}

class FrameHookLists : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Journal().clear();
    Time::fixedDeltaTime = 1.0f;
  }
  template <class T>
  T* Make(const std::string& label) {
    auto* c = world->CreateGameObject(label)->AddComponent<T>();
    c->label = label;
    return c;
  }
};

TEST_F(FrameHookLists, ChangesMadeDuringUpdateTakeEffectWhereTheyDidBefore) {
  Recorder* a = Make<Recorder>("a");
  Make<LateOnly>("l");
  UpdateOnly* u = Make<UpdateOnly>("u");
  Recorder* b = Make<Recorder>("b");
  Make<LateWithUpdate>("w");
  RunFrames(1);
  Journal().clear();

  // In a's Update: a later component is disabled (no call this frame), another one destroyed
  // (none either), and one is made (its Start and first Update wait for the next frame).
  // A frame later, u is enabled again there: it gets that frame's Update, and the new one
  // starts and runs after it, in creation order.
  int frame = 0;
  UpdateOnly* made = nullptr;
  a->onUpdate = [&](Recorder&) {
    if (frame == 0) {
      u->SetEnabled(false);
      world->DestroyImmediate(b);
      made = Make<UpdateOnly>("n");
    } else if (frame == 1) {
      u->SetEnabled(true);
    }
  };
  RunFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("a:Update", "b:OnDisable", "b:OnDestroy", "w:Update", "a:LateUpdate",
                                     "l:LateUpdate", "w:LateUpdate"));
  Journal().clear();
  frame = 1;
  RunFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("n:Start", "a:Update", "u:Update", "w:Update", "n:Update", "a:LateUpdate",
                                     "l:LateUpdate", "w:LateUpdate"));
  Journal().clear();
  frame = 2;

  // Disabled by a later component's Update, a has had its Update but misses LateUpdate;
  // enabled again there, it has both again from the next frame on.
  made->onUpdate = [&] { a->SetEnabled(false); };
  RunFrames(1);
  made->onUpdate = [&] { a->SetEnabled(true); };
  RunFrames(1);
  made->onUpdate = nullptr;
  RunFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("a:Update", "u:Update", "w:Update", "n:Update", "a:OnDisable",
                                     "l:LateUpdate", "w:LateUpdate",                               //
                                     "u:Update", "w:Update", "n:Update", "a:OnEnable", "a:LateUpdate",
                                     "l:LateUpdate", "w:LateUpdate",                               //
                                     "a:Update", "u:Update", "w:Update", "n:Update", "a:LateUpdate",
                                     "l:LateUpdate", "w:LateUpdate"));
}

TEST_F(FrameHookLists, ObjectsOffAndBackOnKeepTheirPlace) {
  Make<UpdateOnly>("first");
  UpdateOnly* mid = Make<UpdateOnly>("mid");
  Make<UpdateOnly>("last");
  // Enough destroyed components to compact the lists in between.
  for (int i = 0; i < 300; ++i) world->Destroy(&Make<UpdateOnly>("gone")->gameObject());
  RunFrames(1);
  mid->gameObject().SetActive(false);
  RunFrames(1);
  mid->gameObject().SetActive(true);
  Journal().clear();
  RunFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("first:Update", "mid:Update", "last:Update"));
}

}  // namespace
}  // namespace bistro::testing
