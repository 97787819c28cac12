/*
 * Checks World through its public calls: handles that outlive their objects, slot numbering,
 * copying templates, system callbacks, finders, scenes and parenting. The components declared here
 * name their copied fields in Fields(v), and the copy tests rely on that list: a listed member
 * reaches the instance, an unlisted one starts from its default. References in the list are
 * redirected when they point inside the copied tree and kept when they point outside it. The
 * fixture supplies the world, while Journal() and static instance handles live outside it and are
 * cleared by the tests that read them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/singleton.h"
#include "recorder.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// The plain component that references point to. Its one value is listed, so a test can tell a real
// copy (7) from a freshly made component (0).
struct Target : Component {
  BISTRO_COMPONENT(Target)
  int value = 0;
  template <class V>
  void Fields(V& v) {
    v("value", value);
  }
};
BISTRO_COMPONENT_IMPL(Target)

struct Linker : Component {
  BISTRO_COMPONENT(Linker)
  Ref<Target> inside;
  // Points out of the template in the copy test, so the copy must keep the same address here.
  Ref<Target> outside;
  Ref<GameObject> child;
  // References inside a container have to be remapped element by element, as one list may mix
  // inside and outside targets.
  std::vector<Ref<Target>> many;
  int runtimeOnly = 0;  // not a field: not copied
  template <class V>
  void Fields(V& v) {
    v("inside", inside);
    v("outside", outside);
    v("child", child);
    v("many", many);
  }
};
BISTRO_COMPONENT_IMPL(Linker)

class WorldTest : public WorldFixture {};

// A Ref is resolved through its slot when read, so it can tell that the object is gone, where the
// raw pointers g and t would dangle after the destroy.
TEST_F(WorldTest, RefReadsNoneAfterDestroyAndSlotReuseDoesNotRevive) {
  GameObject* g = world->CreateGameObject("A");
  Target* t = g->AddComponent<Target>();
  Ref<Target> rt = t;
  Ref<GameObject> rg = g;
  EXPECT_EQ(rt.Get(), t);
  world->DestroyImmediate(g);
  EXPECT_FALSE(rt);
  EXPECT_FALSE(rg);
  // New objects take the freed slots; the old handles stay dead.
  world->CreateGameObject("B")->AddComponent<Target>();
  EXPECT_FALSE(rt);
  EXPECT_FALSE(rg);
}

// A few objects made, some destroyed in between and more made: the slot of each new
// object and component, in the order they were made.
std::vector<uint32_t> SlotsOfAShortRun() {
  // The world is local, so it dies on return with B, D and E still in it. A second call shows
  // whether those leftovers shift the numbering of the next world.
  World w;
  std::vector<uint32_t> slots;
  // Adds two entries per call, the object's slot and then its Target's, so three calls give the
  // six entries that are checked for order.
  auto make = [&](const char* name) {
    GameObject* g = w.CreateGameObject(name);
    slots.push_back(g->id().index);
    slots.push_back(g->AddComponent<Target>()->id().index);
    return g;
  };
  GameObject* a = make("A");
  make("B");
  GameObject* c = make("C");
  // C goes before A, the reverse of their creation, so the slots that D and E get depend on how
  // freed slots are handed out again.
  w.DestroyImmediate(c);
  w.DestroyImmediate(a);
  make("D");
  make("E");
  return slots;
}

TEST_F(WorldTest, AWorldNumbersItsObjectsAsTheWorldBeforeItDidWhateverThatOneLeftBehind) {
  // Objects ordered by id (orders by dish, for one) then come in the same order in
  // every run of the process, as in a process of its own.
  const std::vector<uint32_t> first = SlotsOfAShortRun();
  EXPECT_EQ(SlotsOfAShortRun(), first);
  // Only the entries of A, B and C are compared: D and E come after the destroys and may reuse
  // lower slots.
  EXPECT_TRUE(std::is_sorted(first.begin(), first.begin() + 6)) << "fresh slots are taken lowest first";
}

// The template holds a Linker on its root and a Target on its child Pile, while farTarget sits on
// a live object outside. Two copies are made to show that the references of one do not lead into
// the other.
TEST_F(WorldTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  GameObject* far = world->CreateGameObject("Far");
  Target* farTarget = far->AddComponent<Target>();

  GameObject* tpl = world->CreateTemplate("Station");
  auto* linker = tpl->AddComponent<Linker>();
  GameObject* pile = world->CreateTemplate("Pile", &tpl->transform());
  auto* pileTarget = pile->AddComponent<Target>();
  pileTarget->value = 7;
  linker->inside = pileTarget;
  linker->outside = farTarget;
  linker->child = pile;
  linker->many = {pileTarget, farTarget};
  // Set on the template to a value other than the default, so a copy that reads 0 proves the
  // member was left out.
  linker->runtimeOnly = 99;

  GameObject* a = world->Instantiate(*tpl);
  GameObject* b = world->Instantiate(*tpl);
  auto* la = a->GetComponent<Linker>();
  auto* lb = b->GetComponent<Linker>();
  Target* aPile = a->transform().Find("Pile")->gameObject().GetComponent<Target>();
  ASSERT_NE(aPile, nullptr);
  EXPECT_EQ(aPile->value, 7);
  EXPECT_EQ(la->inside.Get(), aPile);
  // Copy b has a Pile of its own. Sharing the one of copy a would mean the remapping leaked
  // between two Instantiate calls.
  EXPECT_NE(lb->inside.Get(), aPile);
  EXPECT_EQ(la->child.Get(), &aPile->gameObject());
  EXPECT_EQ(la->outside.Get(), farTarget);
  ASSERT_EQ(la->many.size(), 2u);
  EXPECT_EQ(la->many[0].Get(), aPile);
  EXPECT_EQ(la->many[1].Get(), farTarget);
  EXPECT_EQ(la->runtimeOnly, 0);
  EXPECT_EQ(linker->inside.Get(), pileTarget) << "the template is untouched";
}

// An interface base with its own data ahead of Component, and fields listed by
// a base and a subclass: the layout where a component's fields do not start
// at the component's own address.
struct Orders {
  virtual ~Orders() = default;
  virtual int Wanted() const { return wanted; }
  int wanted = 3;
};
// Orders stands first in the base list, so a Counter pointer and its Component pointer differ in
// address. Code that finds fields by offset from the Component must allow for that.
struct Counter : Orders, Component {
  BISTRO_COMPONENT(Counter)
  std::string label = "counter";
  Ref<Target> pile;
  template <class V>
  void Fields(V& v) {
    v("label", label);
    v("pile", pile);
  }
};
BISTRO_COMPONENT_IMPL(Counter)
struct BarCounter : Counter {
  BISTRO_COMPONENT(BarCounter)
  std::vector<float> heights;
  int seats = 2;
  template <class V>
  void Fields(V& v) {
    // The base list has to be passed on by hand. Without this call label and pile would be missing
    // from the copy of a BarCounter.
    Counter::Fields(v);
    v("heights", heights);
    v("seats", seats);
  }
};
BISTRO_COMPONENT_IMPL(BarCounter)

TEST_F(WorldTest, InstantiateCopiesEveryListedFieldOfAMultiplyInheritedComponent) {
  GameObject* tpl = world->CreateTemplate("Bar");
  auto* bar = tpl->AddComponent<BarCounter>();
  auto* pile = world->CreateTemplate("Pile", &tpl->transform())->AddComponent<Target>();
  bar->label = "bar";
  bar->pile = pile;
  bar->heights = {1.1f, 0.9f};
  bar->seats = 5;
  bar->wanted = 8;  // not a listed field: the copy starts from the default

  auto* copy = world->Instantiate(*tpl)->GetComponent<BarCounter>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->label, "bar");
  EXPECT_EQ(copy->pile.Get(), copy->transform().Find("Pile")->gameObject().GetComponent<Target>());
  EXPECT_EQ(copy->heights, (std::vector<float>{1.1f, 0.9f}));
  EXPECT_EQ(copy->seats, 5);
  EXPECT_EQ(copy->Wanted(), 3);
  EXPECT_EQ(bar->label, "bar") << "the template is untouched";
}

// The two overloads treat the pose differently. With only a parent, the template's local position
// (1, 2, 3) is kept under it. With a position and rotation, those are world values, so the
// parent's shift of 10 and turn of 90 degrees must be cancelled out.
TEST_F(WorldTest, InstantiatePlacesUnderParentInWorldSpace) {
  GameObject* parent = world->CreateGameObject("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  GameObject* tpl = world->CreateTemplate("T");
  tpl->transform().SetLocalPosition({1, 2, 3});

  GameObject* local = world->Instantiate(*tpl, &parent->transform());
  EXPECT_TRUE(math::ApproxEqual(local->transform().localPosition(), {1, 2, 3}));
  GameObject* placed = world->Instantiate(*tpl, Vector3{5, 0, 5}, math::Euler(0, 180, 0), &parent->transform());
  EXPECT_TRUE(math::ApproxEqual(placed->transform().position(), {5, 0, 5}));
  EXPECT_TRUE(math::ApproxEqual(placed->transform().rotation(), math::Euler(0, 180, 0)));
  EXPECT_EQ(placed->transform().parent(), &parent->transform());
}

// Notes every component that joins the live world, by its recorder's label.
struct JoinLog : WorldSystem {
  void OnComponentAdded(Component& c) override {
    // The callback gets the base type, so the cast picks out recorders and gives null for other
    // components, which are logged as "other".
    auto* r = dynamic_cast<Recorder*>(&c);
    Journal().push_back((r ? r->label : std::string("other")) + ":Added");
  }
};

TEST_F(WorldTest, SystemsHearOfEveryComponentThatJoinsTheLiveWorldBeforeItWakes) {
  // The result is dropped on purpose: asking for the system is what puts it in the world, and it
  // must be there before the components join.
  world->GetSystem<JoinLog>();
  Journal().clear();
  GameObject* tpl = world->CreateTemplate("T");
  tpl->AddComponent<Recorder>()->label = "A";
  world->CreateTemplate("C", &tpl->transform())->AddComponent<Recorder>()->label = "B";
  EXPECT_TRUE(Journal().empty()) << "templates are not live";

  GameObject* copy = world->Instantiate(*tpl);
  const std::vector<std::string> instantiated = Journal();
  // Guards the begin() + 3 below. More entries may follow the first three, and their order is not
  // checked here.
  ASSERT_GE(instantiated.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(instantiated.begin(), instantiated.begin() + 3),
            (std::vector<std::string>{"A:Added", "B:Added", "A:Awake"}))
      << "the whole copy, in order, before anything of it wakes";

  Journal().clear();
  copy->AddComponent<Target>();
  GameObject* off = world->CreateGameObject("Off");
  off->SetActive(false);
  off->AddComponent<Recorder>();
  // The recorder joins inside AddComponent, before a caller can set its label, so nothing stands
  // before the colon. The template's recorders had theirs set before the copy was made.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"other:Added", ":Added"})) << "inactive objects are live too";
  world->DestroyImmediate(copy);
  // Filtering by ":Added" leaves out whatever else is written to the journal while the copy is
  // destroyed.
  EXPECT_TRUE(Matching(":Added").size() == 2u) << "nothing joins on a destroy";
}

// Three Targets exist: one active, one inactive and one in a template. The finders give 1 by
// default and 2 when inactive ones are asked for.
TEST_F(WorldTest, FindersSeeInactiveOnlyWhenAsked) {
  GameObject* root = world->CreateGameObject("Root");
  GameObject* on = world->CreateGameObject("On", &root->transform());
  GameObject* off = world->CreateGameObject("Off", &root->transform());
  on->AddComponent<Target>()->value = 1;
  off->AddComponent<Target>()->value = 2;
  off->SetActive(false);
  world->CreateTemplate("Tpl")->AddComponent<Target>();

  EXPECT_EQ(world->FindObjectsOfType<Target>().size(), 1u);
  EXPECT_EQ(world->FindObjectsOfType<Target>(true).size(), 2u) << "templates are never found";
  EXPECT_EQ(root->GetComponentsInChildren<Target>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Target>(true).size(), 2u);
  // The search upward starts at the object itself, so it finds the Target on Off and does not need
  // one on Root.
  EXPECT_EQ(off->GetComponentInParent<Target>(true), off->GetComponent<Target>());
  EXPECT_EQ(world->Find("Root/On"), on);
  // The world's path lookup skips inactive objects, while Transform::Find, two lines down, returns
  // the same inactive child.
  EXPECT_EQ(world->Find("Root/Off"), nullptr);
  EXPECT_EQ(root->transform().Find("Off"), &off->transform());
}

TEST_F(WorldTest, UnloadSceneDestroysItsRootsButNotPersistentOnes) {
  GameObject* keep = world->CreateGameObject("Keep");
  world->DontDestroyOnLoad(keep);
  GameObject* drop = world->CreateGameObject("Drop");
  Ref<GameObject> rk = keep, rd = drop;
  int scene = world->activeScene();
  // Made before the unload, so that there is another scene to become the active one.
  int next = world->CreateScene("Next");
  world->UnloadScene(scene);
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rd);
  EXPECT_EQ(world->activeScene(), next);
  EXPECT_EQ(keep->sceneId(), World::kPersistentScene);
}

struct Service : Component {
  BISTRO_COMPONENT(Service)
  static inline Ref<Service> Instance;
  template <class V>
  void Fields(V&) {}
  // The first copy to wake takes the static handle. A later one finds it taken and has its whole
  // object removed, which is why the test watches the object Dup and not just the component.
  void Awake() override { ClaimInstance(Instance, this); }
};
BISTRO_COMPONENT_IMPL(Service)

TEST_F(WorldTest, SecondServiceCopyRemovesItselfAndFindOrCreateMakesOneOnFirstUse) {
  // The handle is static and outlasts a world, so the test starts it from empty.
  Service::Instance = nullptr;
  Service* first = world->FindOrCreate<Service>("Service");
  EXPECT_EQ(world->FindOrCreate<Service>("Service"), first);
  GameObject* dup = world->CreateGameObject("Dup");
  Ref<GameObject> rdup = dup;
  dup->AddComponent<Service>();
  // The duplicate is looked for after a frame has run, which leaves room for a removal that is put
  // off to the frame's end.
  RunFrames(1);
  EXPECT_FALSE(rdup);
  EXPECT_EQ(Service::Instance.Get(), first);
  EXPECT_EQ(first->gameObject().sceneId(), World::kPersistentScene);
}

TEST_F(WorldTest, SetParentKeepsWorldPoseOrLocalValues) {
  GameObject* p = world->CreateGameObject("P");
  p->transform().SetPosition({0, 0, 10});
  p->transform().SetLocalScale({2, 2, 2});
  GameObject* c = world->CreateGameObject("C");
  c->transform().SetPosition({1, 0, 0});
  c->transform().SetParent(&p->transform(), true);
  EXPECT_TRUE(math::ApproxEqual(c->transform().position(), {1, 0, 0}));
  // With the world pose kept, the local position is the offset (1, 0, -10) divided by the parent's
  // scale of 2, which gives (0.5, 0, -5).
  EXPECT_TRUE(math::ApproxEqual(c->transform().localPosition(), {0.5f, 0, -5}));
  // Passing false keeps the local numbers instead, so without a parent they become the world
  // position and the object jumps.
  c->transform().SetParent(nullptr, false);
  EXPECT_TRUE(math::ApproxEqual(c->transform().position(), {0.5f, 0, -5}));
  // A parent under its own child would make a loop: refused.
  c->transform().SetParent(&p->transform());
  p->transform().SetParent(&c->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
}

}  // namespace
}  // namespace bistro::testing
