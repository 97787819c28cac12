/*
 * Checks how component fields travel between JSON and memory through the one list in Fields.
 * FieldReader fills a component from an object and collects errors, unknown keys and references
 * still to be resolved; FieldWriter dumps the same fields back, and cloning a game object copies
 * them. Pile has a field of each kind under test, some marked kNonNegative. References take two
 * steps: reading only notes the path, and a later call to assign, given the target object, sets
 * the pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/component_impl.h"
#include "engine/core/field_json.h"
#include "world_fixture.h"

namespace bistro {

enum class Kind { Raw, Cooked };
// The table gives the names under which values are read and written; its order is also that of the
// names in the error message for an unknown one.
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
  unsigned seed = 0;
  Vector3 size{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    // The string is the JSON key and the name used in messages. The optional kNonNegative refuses
    // values below zero, but not zero itself: for `caps` it is checked per element, so a message
    // can name caps[1], and for `size` a single bad component refuses the whole vector.
    v("numHigh", numHigh);
    v("delay", delay, kNonNegative);
    v("open", open);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v("kind", kind);
    v("caps", caps, kNonNegative);
    v("next", next);
    v("seed", seed);
    v("size", size, kNonNegative);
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
  // The last two hex digits are alpha: 80 is 128 of 255.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->kind, Kind::Cooked);
  EXPECT_EQ(p->caps, (std::vector<int>{3, 4}));
  // Reading leaves `next` for later, since the object it names need not exist yet; here it is
  // created only below. The entry keeps the path and the type expected there.
  ASSERT_EQ(r.pendingRefs().size(), 1u);
  EXPECT_EQ(r.pendingRefs()[0].path, "Other");
  EXPECT_EQ(r.pendingRefs()[0].expected, "Pile");

  Pile* other = world->CreateGameObject("Other")->AddComponent<Pile>();
  EXPECT_TRUE(r.pendingRefs()[0].assign(&other->gameObject()));
  EXPECT_EQ(p->next.Get(), other);
  EXPECT_FALSE(r.pendingRefs()[0].assign(world->CreateGameObject("Empty"))) << "no Pile there";
  // The caller passes `type` as a known key because it is not one of Pile's fields.
  EXPECT_TRUE(r.UnknownKeys({"type"}).empty());
}

TEST_F(FieldJsonTest, WrongValueTypesNameFileObjectAndFieldAndKeepTheOldValue) {
  Pile* p = world->CreateGameObject("P")->AddComponent<Pile>();
  // Each text holds one bad value and must give exactly one error that contains the message.
  // Several numbers would pass if merely cut down to the field's size: 4294967308 is 2^32 + 12 and
  // would turn into 12 in 32 bits. 1e39 is finite as a double but beyond the largest float, about
  // 3.4e38, so it is refused instead of becoming infinity.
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
      // Numbers out of their field's range or meaning.
      {R"({"numHigh":4294967308})", "Pile.numHigh: expected an integer from -2147483648 to 2147483647"},
      {R"({"numHigh":-2147483649})", "Pile.numHigh: expected an integer from -2147483648 to 2147483647"},
      {R"({"numHigh":3000000000.0})", "Pile.numHigh: expected an integer from -2147483648 to 2147483647"},
      {R"({"numHigh":1e300})", "Pile.numHigh: expected an integer from"},
      {R"({"seed":-1})", "Pile.seed: expected an integer from 0 to 4294967295"},
      {R"({"seed":18446744073709551615})", "Pile.seed: expected an integer from 0 to 4294967295"},
      {R"({"delay":1e39})", "Pile.delay: expected a finite number"},
      {R"({"delay":-0.5})", "Pile.delay: expected a number not below 0, found -0.5"},
      {R"({"caps":[1,-2]})", "Pile.caps[1]: expected a number not below 0, found -2"},
      {R"({"size":[1,-1,1]})", "Pile.size: expected numbers not below 0, found [1,-1,1]"},
      {R"({"offset":[0,1e39,0]})", "Pile.offset: expected an array of 3 finite numbers"},
      {R"({"tint":[1,1e39,0]})", "Pile.tint: expected a colour"},
  };
  for (const Case& c : cases) {
    Json j = Json::parse(c.json);
    FieldReader r(j, "Levels/L.json: Kitchen/P", "Pile");
    p->ReadFields(r);
    ASSERT_EQ(r.errors().size(), 1u) << c.json;
    EXPECT_NE(r.errors()[0].find(c.message), std::string::npos) << r.errors()[0];
  }
  // The same Pile went through all the cases, so these fields must still hold their declared
  // defaults.
  EXPECT_EQ(p->numHigh, 1);
  EXPECT_EQ(p->kind, Kind::Raw);
  EXPECT_EQ(p->delay, 0.5f);
  EXPECT_EQ(p->seed, 0u);
  EXPECT_EQ(p->size, Vector3(1, 1, 1));
}

TEST_F(FieldJsonTest, NumbersAtTheEndsOfTheirRangeAreRead) {
  Pile* p = world->CreateGameObject("P")->AddComponent<Pile>();
  // These are values just inside the limits that the bad cases overstep. A number written with a
  // decimal point is accepted for an integer field when its value is whole, as 3.0 is. `offset`
  // carries no mark, so it takes negative components.
  struct Case {
    const char* json;
    std::function<bool()> read;
  } cases[] = {
      {R"({"numHigh":3.0})", [&] { return p->numHigh == 3; }},
      {R"({"numHigh":-2147483648})", [&] { return p->numHigh == -2147483648; }},
      {R"({"numHigh":2147483647.0})", [&] { return p->numHigh == 2147483647; }},
      {R"({"seed":4294967295})", [&] { return p->seed == 4294967295u; }},
      {R"({"delay":0})", [&] { return p->delay == 0; }},
      {R"({"delay":3.4e38})", [&] { return p->delay > 3e38f; }},
      {R"({"size":[0,0,0]})", [&] { return p->size == Vector3(0, 0, 0); }},
      {R"({"offset":[-1,-2,-3]})", [&] { return p->offset == Vector3(-1, -2, -3); }},
      {R"({"caps":[]})", [&] { return p->caps.empty(); }},
  };
  for (const Case& c : cases) {
    Json j = Json::parse(c.json);
    FieldReader r(j, "f", "Pile");
    p->ReadFields(r);
    // The message is evaluated only when the check fails, so errors()[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(r.errors().empty()) << c.json << ": " << r.errors()[0];
    EXPECT_TRUE(c.read()) << c.json;
  }
}

TEST_F(FieldJsonTest, MarkedFieldsCloneAndDumpLikeTheOthers) {
  Pile* p = world->CreateGameObject("P")->AddComponent<Pile>();
  p->delay = 2.5f;
  p->caps = {4, 5};
  p->size = {2, 3, 4};
  p->seed = 9;
  // Instantiate copies the whole game object, so the new Pile has to be looked up on the copy.
  Pile* copy = world->Instantiate(p->gameObject())->GetComponent<Pile>();
  EXPECT_EQ(copy->delay, 2.5f);
  EXPECT_EQ(copy->caps, (std::vector<int>{4, 5}));
  EXPECT_EQ(copy->size, Vector3(2, 3, 4));
  EXPECT_EQ(copy->seed, 9u) << "the field after the marked ones pairs with itself";
  FieldWriter w;
  copy->WriteFields(w);
  EXPECT_EQ(w.json()["delay"], 2.5);
  EXPECT_EQ(w.json()["size"], Json::array({2, 3, 4}));
}

TEST_F(FieldJsonTest, UnknownKeysAreReported) {
  Pile* p = world->CreateGameObject("P")->AddComponent<Pile>();
  Json j = Json::parse(R"({"type":"Pile","numHigh":2,"numHihg":3})");
  FieldReader r(j, "f", "Pile");
  p->ReadFields(r);
  // The misspelt key matches no name in Fields, so it is handed back and not silently dropped.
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
  // The path runs from the root object down to the target, joined by slashes.
  EXPECT_EQ(w.json()["next"], "Level/B");
  EXPECT_EQ(w.json()["kind"], "Cooked");
  EXPECT_EQ(w.json()["numHigh"], 1);
  // `b` dangles after this call, but `a->next` may still be written: a reference whose target is
  // gone comes out as null and not as the old path.
  world->DestroyImmediate(&b->gameObject());
  FieldWriter w2;
  a->WriteFields(w2);
  EXPECT_TRUE(w2.json()["next"].is_null());
}

}  // namespace
}  // namespace testing
}  // namespace bistro
