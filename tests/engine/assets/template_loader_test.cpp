/*
 * Loads JSON templates through Resources and checks the object trees that come out, the references
 * inside them and the errors that bad files give. A template is parsed once and then served from
 * the world's cache, a nested prefab is copied into the tree that names it and overridden there,
 * and Instantiate copies the cached tree. Tests that use the shared kCooker text also write
 * Items/Burger, because the cooker's itemPrefab refers to it. A failed load returns null and
 * leaves its messages in LastErrors.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "temp_assets.h"
#include "test_components.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class TemplateLoaderTest : public AssetsFixture {};

// RawPile sets numHigh to 6, away from the default of 1, so a value read from the file cannot be
// mistaken for the default. CookedPile sits two levels down, so the second entry of piles has to
// be found through a path and not just among the direct children.
const char* kCooker = R"({
  "name": "Cooker", "position": [0, 0, 4], "rotation": [0, 180, 0],
  "components": [ { "type": "Station", "rawStack": "RawPile", "itemPrefab": "prefab:Items/Burger",
                    "piles": ["RawPile", "Out/CookedPile"], "product": "Burger" } ],
  "children": [
    { "name": "RawPile", "components": [ { "type": "Pile", "numHigh": 6 } ] },
    { "name": "Out", "children": [ { "name": "CookedPile", "components": [ { "type": "Pile" } ] } ] } ] })";

TEST_F(TemplateLoaderTest, LoadsTreeFieldsAndReferencesAndCachesTheParse) {
  assets.Write("Stations/Cooker", kCooker);
  assets.Write("Items/Burger", R"({"name": "Burger", "tag": "Food"})");
  GameObject* tpl = Resources::Load("Stations/Cooker");
  // The message is only evaluated when the assertion fails. It checks for an empty list first,
  // since reading element 0 of an empty vector is undefined.
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
  EXPECT_TRUE(tpl->isTemplate());
  auto* st = tpl->GetComponent<Station>();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->rawStack->numHigh, 6);
  EXPECT_EQ(st->itemPrefab->name, "Burger");
  EXPECT_EQ(st->itemPrefab->tag, "Food");
  ASSERT_EQ(st->piles.size(), 2u);
  // Comparing addresses proves that the reference reaches this very object, where comparing names
  // or values would also accept a look-alike copy.
  EXPECT_EQ(&st->piles[1]->gameObject(), &tpl->transform().Find("Out/CookedPile")->gameObject());
  EXPECT_NEAR(tpl->transform().localEulerAngles().y, 180, 1e-3);

  // Taken after the first load, so the count already includes the files that load needed. The
  // repeated Load and the Instantiate below must not raise it.
  const int parsed = world->GetSystem<AssetCache>().parsedFiles();
  EXPECT_EQ(Resources::Load("Stations/Cooker"), tpl);
  world->Instantiate(*tpl);
  EXPECT_EQ(world->GetSystem<AssetCache>().parsedFiles(), parsed) << "no file is read twice";
}

TEST_F(TemplateLoaderTest, InstantiatedCopyPointsIntoItselfAndAtSharedTemplates) {
  assets.Write("Stations/Cooker", kCooker);
  assets.Write("Items/Burger", R"({"name": "Burger"})");
  GameObject* tpl = Resources::Load("Stations/Cooker");
  ASSERT_NE(tpl, nullptr);
  GameObject* a = world->Instantiate(*tpl);
  auto* st = a->GetComponent<Station>();
  // A reference to an object inside the template is moved to the matching object of the copy. If
  // it stayed on the template, every copied station would share the template's one pile.
  EXPECT_EQ(&st->rawStack->gameObject(), &a->transform().Find("RawPile")->gameObject());
  EXPECT_FALSE(st->rawStack->gameObject().isTemplate());
  EXPECT_EQ(st->itemPrefab.Get(), Resources::Load("Items/Burger")) << "a template reference stays on the template";
}

TEST_F(TemplateLoaderTest, NestedPrefabOverridesFieldsChildrenAndAddsComponents) {
  assets.Write("Stations/Cooker", kCooker);
  assets.Write("Items/Burger", R"({"name": "Burger"})");
  // The entries under a prefab are matched by name against the copy's children. RawPile exists
  // there, so its numHigh goes from 6 to 3, Extra does not, so it is added, and Out is found by
  // its old name and becomes Counter. The Station entry sets only product, so the other fields
  // keep the template's values.
  assets.Write("Levels/Level1", R"({ "name": "Level", "children": [
      { "name": "FriesCooker", "prefab": "Stations/Cooker", "position": [5, 0, 0],
        "components": [ { "type": "Station", "product": "Fries" }, { "type": "Probe" } ],
        "children": [ { "name": "RawPile", "components": [ { "type": "Pile", "numHigh": 3 } ] },
                      { "name": "Extra" } ] },
      { "name": "BurgerCooker", "prefab": "Stations/Cooker",
        "children": [ { "name": "Out", "rename": "Counter" } ] } ] })");
  GameObject* level = Resources::Load("Levels/Level1");
  ASSERT_NE(level, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
  GameObject& fries = level->transform().Find("FriesCooker")->gameObject();
  GameObject& burger = level->transform().Find("BurgerCooker")->gameObject();
  EXPECT_EQ(fries.GetComponent<Station>()->product, "Fries");
  EXPECT_EQ(burger.GetComponent<Station>()->product, "Burger");
  EXPECT_NE(fries.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(fries.GetComponents<Station>().size(), 1u) << "an entry of an existing type overrides it";
  EXPECT_EQ(fries.GetComponent<Station>()->rawStack->numHigh, 3);
  EXPECT_EQ(&fries.GetComponent<Station>()->rawStack->gameObject(), &fries.transform().Find("RawPile")->gameObject());
  EXPECT_EQ(burger.GetComponent<Station>()->rawStack->numHigh, 6);
  EXPECT_NE(fries.transform().Find("Extra"), nullptr);
  EXPECT_EQ(burger.transform().Find("Out"), nullptr);
  ASSERT_NE(burger.transform().Find("Counter/CookedPile"), nullptr) << "renamed, children and all";
  // The template wrote this reference as Out/CookedPile. It still reaches the same object after
  // the rename, so a reference follows the object and not the text of its path.
  EXPECT_EQ(&burger.GetComponent<Station>()->piles[1]->gameObject(),
            &burger.transform().Find("Counter/CookedPile")->gameObject());
  EXPECT_TRUE(math::ApproxEqual(fries.transform().localPosition(), {5, 0, 0}));
  EXPECT_EQ(Resources::Load("Stations/Cooker")->GetComponent<Station>()->product, "Burger") << "template untouched";
}

TEST_F(TemplateLoaderTest, AReferenceInAnOverrideStartingWithDotSlashPointsIntoItsOwnCopy) {
  assets.Write("Stations/Cooker", kCooker);
  assets.Write("Items/Burger", R"({"name": "Burger"})");
  // Two copies of one template at different depths, each pointed into itself;
  // a plain path still starts at the file's root.
  assets.Write("Levels/Level1", R"({ "name": "Level", "children": [
      { "name": "West", "prefab": "Stations/Cooker",
        "components": [ { "type": "Station", "rawStack": "./Out/CookedPile", "piles": ["./RawPile"] } ] },
      { "name": "Wing", "children": [
        { "name": "East", "prefab": "Stations/Cooker",
          "children": [ { "name": "Out", "components": [ { "type": "Station", "rawStack": "./RawPile",
                                                           "piles": ["West/RawPile"] } ] } ] } ] } ] })");
  GameObject* level = Resources::Load("Levels/Level1");
  ASSERT_NE(level, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
  Transform& west = *level->transform().Find("West");
  Transform& east = *level->transform().Find("Wing/East");
  auto* w = west.gameObject().GetComponent<Station>();
  EXPECT_EQ(&w->rawStack->gameObject(), &west.Find("Out/CookedPile")->gameObject());
  // A list in an override replaces the template's list: the cooker's two piles give way to one,
  // and are not added to.
  ASSERT_EQ(w->piles.size(), 1u);
  EXPECT_EQ(&w->piles[0]->gameObject(), &west.Find("RawPile")->gameObject());
  // The overriding entry sits on Out, which has no pile named RawPile below it. "./RawPile" is
  // found only by starting at East, the root of the copy, while "West/RawPile" has no dot and
  // starts at Level.
  auto* out = east.Find("Out")->gameObject().GetComponent<Station>();
  ASSERT_NE(out, nullptr) << "the override added a station to the copy's child";
  EXPECT_EQ(&out->rawStack->gameObject(), &east.Find("RawPile")->gameObject()) << "from the copy, not the child";
  ASSERT_EQ(out->piles.size(), 1u);
  EXPECT_EQ(&out->piles[0]->gameObject(), &west.Find("RawPile")->gameObject());
}

// A chain of children named B, `depth` objects below A.
std::string DeepChain(int depth) {
  // Writes all the openings and then all the closings in two flat loops, so a large depth costs no
  // recursion here. A depth of 2 gives A, B, B, with an empty list of children in the last one.
  std::string text = R"({"name":"A","children":[)";
  for (int i = 0; i < depth; ++i) text += R"({"name":"B","children":[)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(TemplateLoaderTest, BrokenFilesNameFileObjectAndFieldAndLeaveNothing) {
  struct Case {
    std::string json;
    const char* message;
  } cases[] = {
      {R"({"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]})",
       "Bad.json: A/B: unknown component type \"Nope\""},
      {R"({"name":"A","components":[{"type":"Pile","numHihg":2}]})", "Bad.json: A: Pile: unknown field \"numHihg\""},
      {R"({"name":"A","components":[{"type":"Pile","numHigh":"six"}]})",
       "Bad.json: A: Pile.numHigh: expected an integer"},
      {R"({"name":"A","components":[{"type":"Station","rawStack":"Missing"}]})",
       "Bad.json: A: Station.rawStack: broken reference \"Missing\""},
      {R"({"name":"A","components":[{"type":"Station","rawStack":"."}]})", "Station.rawStack: \".\" has no Pile"},
      // A reference of the wrong kind: a template where an object of the file belongs, and the reverse.
      {R"({"name":"A","components":[{"type":"Station","rawStack":"prefab:Stations/Cooker"}]})",
       "Station.rawStack: \"prefab:Stations/Cooker\" is a template; the field points at an object of this file"},
      {R"({"name":"A","components":[{"type":"Station","itemPrefab":"."}]})",
       "Station.itemPrefab: \".\" is an object of this file; the field takes a template (\"prefab:Name\")"},
      {R"({"name":"A","children":[{"name":"K","prefab":"Nowhere/Thing"}]})",
       "Bad.json: A/K: prefab: missing template \"Nowhere/Thing\""},
      {R"({"name":"A","children":[{"name":"1Cooker"}]})", "Bad.json: A/1Cooker: name \"1Cooker\" starts with a digit"},
      {R"({"name":"A","position":[1,2]})", "Bad.json: A: position: expected an array of 3 numbers"},
      {R"({"name":"A","layer":"NoSuchLayer"})", "Bad.json: A: layer: unknown layer"},
      {R"({"name":"A","colour":"red"})", "Bad.json: A: unknown key \"colour\""},
      {R"({"name":"A","children":[{"name":"B","rename":"C"}]})",
       "Bad.json: A/B: rename: only an entry that changes a child of a copy renames it"},
      {R"({"name":"A", )", "Bad.json: "},
      {R"({"name":"A","children":[{"name":"K","prefab":"Stations/Cooker","children":[
          {"name":"Out","components":[{"type":"Station","piles":["./RawPile"]}]},
          {"name":"Out","components":[{"type":"Station","piles":["./RawPile","./RawPile"]}]}]}]})",
       "Bad.json: A/K/Out: children: \"Out\" is overridden twice in one list"},
      {R"({"name":"A","children":[{"name":"K","prefab":"Stations/Cooker",
          "components":[{"type":"Station","rawStack":"./Nowhere"}]}]})",
       "Bad.json: A/K: Station.rawStack: broken reference \"./Nowhere\""},
      // Too deep to walk: refused before anything is built.
      {DeepChain(20000), "Bad.json: A/B/B/B/B"},
      {DeepChain(20000), "nested more than 100 levels deep"},
      // Names make paths and saved keys.
      {R"({"name":"A","children":[{"name":"B\u0000C"}]})", "Bad.json: A/B\\0C: name \"B\\0C\" holds a NUL character"},
      {R"({"name":"A","children":[{"name":"B/C"}]})", "Bad.json: A/B/C: name \"B/C\" holds \"/\""},
      {R"({"name":"A","children":[{"name":".."}]})", "Bad.json: A/..: name \"..\" holds \"..\""},
      {R"({"name":"A","children":[{"name":""}]})", "Bad.json: A/: name \"\" is empty"},
      {R"({"name":"A","children":[{"name":"K","prefab":"Stations/Cooker","children":[{"name":"Out","rename":"a..b"}]}]})",
       "Bad.json: A/K/a..b: name \"a..b\" holds \"..\""},
      {R"({"name":"A","children":[{"name":"B"},{"name":"C"},{"name":"B"}]})",
       "Bad.json: A: children: more than one is named \"B\""},
      {R"({"name":"A","children":[{"prefab":"Stations/Cooker"},{"prefab":"Stations/Cooker"}]})",
       "Bad.json: A: children: more than one is named \"Cooker\""},
      {R"({"name":"A","children":[{"name":"K","prefab":"Stations/Cooker","children":[{"name":"Out","rename":"RawPile"}]}]})",
       "Bad.json: A/K: children: more than one is named \"RawPile\""},
      {R"({"objects":[{"name":"A"},{"name":"A"}]})", "Bad.json: (root): more than one top-level object is named \"A\""},
      // Numbers out of their field's range or meaning.
      {R"({"name":"A","components":[{"type":"Pile","numHigh":4294967308}]})",
       "Bad.json: A: Pile.numHigh: expected an integer from -2147483648 to 2147483647"},
      {R"({"name":"A","components":[{"type":"Pile","numHigh":3000000000.0}]})",
       "Bad.json: A: Pile.numHigh: expected an integer from -2147483648 to 2147483647"},
      {R"({"name":"A","components":[{"type":"Pile","spacing":-1}]})",
       "Bad.json: A: Pile.spacing: expected a number not below 0, found -1"},
      {R"({"name":"A","components":[{"type":"Pile","spacing":1e39}]})", "Bad.json: A: Pile.spacing: expected a finite number"},
      {R"({"name":"A","components":[{"type":"Pile","spacing":1e400}]})", "number overflow"},
      {R"({"name":"A","position":[0,1e39,0]})", "Bad.json: A: position: expected an array of 3 finite numbers"},
  };
  std::string fatal;
  Resources::SetFatalHandler([&](const std::string& m) { fatal = m; });
  assets.Write("Stations/Cooker", kCooker);
  assets.Write("Items/Burger", R"({"name": "Burger"})");
  // The case with the missing prefab gives two errors: this one for the absent file, and the one
  // in the table for the object in Bad.json that asked for it.
  ExpectError("Nowhere/Thing.json: missing template");
  for (const Case& c : cases) {
    ExpectError(c.message);
    assets.Write("Bad", c.json);
    // Each case is its own world, so nothing is cached between them.
    World w;
    // Counted before the load, so that objects left over from a half-built tree would show up as a
    // difference at the end of the case.
    int before = w.ObjectCount();
    // Emptied for each case, or a message from the case before could satisfy the check on the
    // handler.
    fatal.clear();
    EXPECT_EQ(Resources::Load("Bad"), nullptr) << c.json;
    // This has to end the test and not merely record a failure, because the message further down
    // reads the first element of the list.
    ASSERT_FALSE(Resources::LastErrors().empty()) << c.json;
    bool found = false;
    // One bad file can give several errors, so the expected text may be in any of them and not
    // just in the first.
    for (auto& e : Resources::LastErrors()) found |= e.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.json << " gave: " << Resources::LastErrors()[0];
    EXPECT_NE(fatal.find(c.message), std::string::npos) << "the fatal handler hears it";
    EXPECT_EQ(w.ObjectCount(), before);
  }
  // The handler writes into a local string of this test, so it is taken off before that string
  // goes away. The two loads below expect null without it.
  Resources::SetFatalHandler(nullptr);
  EXPECT_EQ(Resources::Load("Not/There"), nullptr);
  // A name that climbs out of the asset folder gets the same answer as a name with no file behind
  // it: null.
  EXPECT_EQ(Resources::Load("../etc/passwd"), nullptr);
}

TEST_F(TemplateLoaderTest, TemplateThatContainsItselfIsRefused) {
  // One cycle gives two errors. The inner request for Loop arrives while Loop is still being
  // loaded and is refused as containing itself, and the child Again, which made the request, then
  // reports its prefab as missing.
  ExpectError("the template contains itself");
  ExpectError("prefab: missing template \"Loop\"");
  assets.Write("Loop", R"({"name":"Loop","children":[{"name":"Again","prefab":"Loop"}]})");
  EXPECT_EQ(Resources::Load("Loop"), nullptr);
  bool found = false;
  for (auto& e : Resources::LastErrors()) found |= e.find("contains itself") != std::string::npos;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace bistro::testing
