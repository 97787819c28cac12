#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/core/field_json.h"
#include "world_fixture.h"

namespace bistro {

enum class Kind { Raw, Cooked };
template <>
struct EnumNames<Kind> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<Kind, const char*>>& Table() {
    static const std::vector<std::pair<Kind, const char*>> t{{Kind::Raw, "Raw"}, {Kind::Cooked, "Cooked"}};
    return t;
  }
};

namespace testing {
namespace {

struct Pile : Component {
  BISTRO_COMPONENT(Pile)
  int numHigh = 1;
  float delay = 0.5f;
  bool open = false;
  std::string label;
  Vector3 offset{0, 0, 0};
  Color tint;
  Kind kind = Kind::Raw;
  std::vector<int> caps;
  Ref<Pile> next;
  template <class V>
  void Fields(V& v) {
    v("numHigh", numHigh);
    v("delay", delay);
    v("open", open);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v("kind", kind);
    v("caps", caps);
    v("next", next);
  }
};
BISTRO_COMPONENT_IMPL(Pile)

class FieldJsonTest : public WorldFixture {};

TEST_F(FieldJsonTest, ReadsEveryKindOfFieldAndCollectsReferences) {
  Pile* p = world->CreateGameObject("P")->AddComponent<Pile>();
  Json j = Json::parse(R"({"type":"Pile","numHigh":6,"delay":1.5,"open":true,"label":"第1关",
    "offset":[1,2,3],"tint":"#ff000080","kind":"Cooked","caps":[3,4],"next":"Other"})");
  FieldReader r(j, "Levels/Level1.json: Kitchen/P", "Pile");
  p->ReadFields(r);
  EXPECT_TRUE(r.errors().empty());
  EXPECT_EQ(p->numHigh, 6);
  EXPECT_FLOAT_EQ(p->delay, 1.5f);
  EXPECT_TRUE(p->open);
  EXPECT_EQ(p->label, "第1关");
  EXPECT_TRUE(math::ApproxEqual(p->offset, {1, 2, 3}));
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->kind, Kind::Cooked);
  EXPECT_EQ(p->caps, (std::vector<int>{3, 4}));
  ASSERT_EQ(r.pendingRefs().size(), 1u);
  EXPECT_EQ(r.pendingRefs()[0].path, "Other");
  EXPECT_EQ(r.pendingRefs()[0].expected, "Pile");

  Pile* other = world->CreateGameObject("Other")->AddComponent<Pile>();
  EXPECT_TRUE(r.pendingRefs()[0].assign(&other->gameObject()));
  EXPECT_EQ(p->next.Get(), other);
  EXPECT_FALSE(r.pendingRefs()[0].assign(world->CreateGameObject("Empty"))) << "no Pile there";
  EXPECT_TRUE(r.UnknownKeys({"type"}).empty());
}

TEST_F(FieldJsonTest, WrongValueTypesNameFileObjectAndFieldAndKeepTheOldValue) {
  Pile* p = world->CreateGameObject("P")->AddComponent<Pile>();
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"numHigh":"six"})", "Levels/L.json: Kitchen/P: Pile.numHigh: expected an integer"},
      {R"({"numHigh":2.5})", "Pile.numHigh: expected an integer"},
      {R"({"offset":[1,2]})", "Pile.offset: expected an array of 3 numbers"},
      {R"({"kind":"Burnt"})", "Pile.kind: expected one of \"Raw\" \"Cooked\""},
      {R"({"caps":[1,"x"]})", "Pile.caps[1]: expected an integer"},
      {R"({"next":5})", "Pile.next: expected a reference path"},
      {R"({"tint":"red"})", "Pile.tint: expected a colour"},
  };
  for (const Case& c : cases) {
    Json j = Json::parse(c.json);
    FieldReader r(j, "Levels/L.json: Kitchen/P", "Pile");
    p->ReadFields(r);
    ASSERT_EQ(r.errors().size(), 1u) << c.json;
    EXPECT_NE(r.errors()[0].find(c.message), std::string::npos) << r.errors()[0];
  }
  EXPECT_EQ(p->numHigh, 1);
  EXPECT_EQ(p->kind, Kind::Raw);
}

TEST_F(FieldJsonTest, UnknownKeysAreReported) {
  Pile* p = world->CreateGameObject("P")->AddComponent<Pile>();
  Json j = Json::parse(R"({"type":"Pile","numHigh":2,"numHihg":3})");
  FieldReader r(j, "f", "Pile");
  p->ReadFields(r);
  EXPECT_EQ(r.UnknownKeys({"type"}), std::vector<std::string>{"numHihg"});
}

TEST_F(FieldJsonTest, WriterDumpsFieldsWithReferencesAsPaths) {
  GameObject* root = world->CreateGameObject("Level");
  Pile* a = world->CreateGameObject("A", &root->transform())->AddComponent<Pile>();
  Pile* b = world->CreateGameObject("B", &root->transform())->AddComponent<Pile>();
  a->next = b;
  a->kind = Kind::Cooked;
  FieldWriter w;
  a->WriteFields(w);
  EXPECT_EQ(w.json()["next"], "Level/B");
  EXPECT_EQ(w.json()["kind"], "Cooked");
  EXPECT_EQ(w.json()["numHigh"], 1);
  world->DestroyImmediate(&b->gameObject());
  FieldWriter w2;
  a->WriteFields(w2);
  EXPECT_TRUE(w2.json()["next"].is_null());
}

}  // namespace
}  // namespace testing
}  // namespace bistro
