/*
 * Feeds JSON to the material library, both in memory and from disk, and looks at the materials and
 * the error list that result. Loading returns false as soon as something was wrong, yet the sound
 * entries are still kept. Errors are added to a list owned by the caller, who clears it between
 * loads. The last test loads the game's own materials file.
 */
#include "engine/render/material_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_roots.h"
#include "engine/core/field_json.h"

namespace bistro {
namespace {

TEST(MaterialLibraryTest, ReadsEveryFieldAndDefaultsTheRest) {
  MaterialLibrary lib;
  std::vector<std::string> errors;
  Json j = Json::parse(R"({
    "Floor": { "color": "#ff0000", "roughness": 0.2, "pattern": "checker", "patternColor": [0, 1, 0], "patternScale": 2, "rim": 0.5, "bevel": 0 },
    "Plain": {} })");
  EXPECT_TRUE(lib.LoadJson(j, "materials.json", errors));
  EXPECT_TRUE(errors.empty());
  const Material* floor = lib.Find("Floor");
  ASSERT_NE(floor, nullptr);
  // A colour given without alpha gets 1, as a hex string here and as a list of three numbers
  // below.
  EXPECT_EQ(floor->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(floor->roughness, 0.2f);
  EXPECT_EQ(floor->pattern, MaterialPattern::Checker);
  EXPECT_EQ(floor->patternColor, (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(floor->patternScale, 2);
  EXPECT_FLOAT_EQ(floor->rim, 0.5f);
  EXPECT_FLOAT_EQ(floor->bevel, 0);
  const Material* plain = lib.Find("Plain");
  ASSERT_NE(plain, nullptr);
  // An empty object is a valid material made of defaults.
  EXPECT_EQ(plain->pattern, MaterialPattern::None);
  EXPECT_EQ(lib.Find("Missing"), nullptr);
}

TEST(MaterialLibraryTest, BadEntriesAreReportedByFileMaterialAndFieldAndTheRestLoads) {
  struct Case {
    const char* entry;
    // The quotes belong to the text searched for, so the message has to name the field in quotes.
    const char* mentions;
  } cases[] = {
      {R"({ "color": "pink" })", "\"color\""},
      {R"({ "pattern": "zigzag" })", "\"pattern\""},
      {R"({ "roughness": "high" })", "\"roughness\""},
      {R"({ "shiny": true })", "unknown field \"shiny\""},
      {R"({ "patternScale": 0 })", "\"patternScale\" must be above 0"},
      {R"(42)", "expected an object"},
  };
  for (const Case& c : cases) {
    MaterialLibrary lib;
    std::vector<std::string> errors;
    // Each faulty entry sits beside a sound one, to show that one mistake does not cost the other
    // material.
    Json j = Json::parse(std::string(R"({ "Good": { "color": "#00ff00" }, "Bad": )") + c.entry + "}");
    // False means that something was reported, not that nothing was loaded.
    EXPECT_FALSE(lib.LoadJson(j, "data/materials.json", errors)) << c.entry;
    // One mistake gives one message. The assertion also stops the test before errors[0] is read
    // from an empty list.
    ASSERT_EQ(errors.size(), 1u) << c.entry;
    EXPECT_NE(errors[0].find("data/materials.json: material \"Bad\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    ASSERT_NE(lib.Find("Good"), nullptr) << c.entry;
    EXPECT_EQ(lib.Find("Good")->color, (Color{0, 1, 0, 1}));
  }
}

TEST(MaterialLibraryTest, MissingOrBrokenFilesSayWhich) {
  MaterialLibrary lib;
  std::vector<std::string> errors;
  EXPECT_FALSE(lib.LoadFile("/nonexistent/materials.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/materials.json"), std::string::npos);

  std::string path = ::testing::TempDir() + "broken_materials.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(path) << "{ not json";
  errors.clear();
  EXPECT_FALSE(lib.LoadFile(path, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos);

  errors.clear();
  // Valid JSON of the wrong kind: the top level must be an object keyed by material name.
  EXPECT_FALSE(lib.LoadJson(Json::array(), "m.json", errors));
  EXPECT_EQ(errors.size(), 1u);
}

TEST(MaterialLibraryTest, TheGamesMaterialsFileLoadsCleanly) {
  // The name is given without its extension.
  auto path = AssetRoots::Resolve("data/materials");
  ASSERT_TRUE(path.has_value()) << "assets/data/materials.json is missing";
  MaterialLibrary lib;
  std::vector<std::string> errors;
  EXPECT_TRUE(lib.LoadFile(*path, errors));
  // errors[0] is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(errors.empty()) << errors[0];
  for (const char* name : {"FloorTiles", "Wood", "CounterTop", "Skin", "Coin"}) EXPECT_NE(lib.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace bistro
