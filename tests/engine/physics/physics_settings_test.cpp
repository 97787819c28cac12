/*
 * Checks how physics settings are read from a JSON file: which values take effect, which are
 * rejected with a message, and what stays as it was after a failure. A test writes its text to a
 * temporary file of its own, loads it through PhysicsWorld::LoadSettings or ReadPhysicsSettings,
 * and then inspects gravity, layers and matrix along with the captured log or the error list. The
 * last two tests need no file: they exercise LayerMatrix directly and the layer check of
 * IgnoreLayerCollision.
 */
#include "engine/physics/physics_settings.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace bistro {
namespace {

class PhysicsSettingsTest : public ::testing::Test {
 protected:
  // Quiet mode is static state, so TearDown has to switch it back; the capture below still sees
  // the lines.
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override {
    Log::SetQuiet(false);
    // The result is not checked, because a test may never have written the file.
    std::remove(path.c_str());
  }
  void Write(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it; a second Write replaces the first.
    std::ofstream(path) << text;
  }
  // One file per test: ctest runs the tests of this suite side by side.
  std::string path = UniquePath();
  static std::string UniquePath() {
    // Parameterised names hold a slash, which would read as a directory:
    // "AreReportedAndKeepTheirDefaults/NotJson" becomes "AreReportedAndKeepTheirDefaults_NotJson".
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    return ::testing::TempDir() + "physics_settings_" + name + "_" + std::to_string(::getpid()) + ".json";
  }
  LogCapture log;
};

TEST_F(PhysicsSettingsTest, ReadsLayersGravityAndTheIgnoreList) {
  // The ignore list uses names defined in this same file, and an entry may mix a name with a plain
  // layer number.
  Write(R"({"gravity": [0, -20, 0],
            "layers": {"Default": 0, "SettingsPlayer": 24, "SettingsCoin": 25},
            "ignore": [["SettingsCoin", "SettingsCoin"], ["SettingsPlayer", 4]]})");
  World w;
  PhysicsWorld& p = w.GetSystem<PhysicsWorld>();
  EXPECT_TRUE(p.LoadSettings(path));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(Layers::NameToLayer("SettingsPlayer"), 24);
  EXPECT_EQ(Layers::NameToLayer("SettingsCoin"), 25);
  EXPECT_EQ(p.gravity(), Vector3(0, -20, 0));
  EXPECT_TRUE(p.GetIgnoreLayerCollision(25, 25));
  // Written in the file as 24 with 4 and asked here the other way round: the order of a pair does
  // not matter.
  EXPECT_TRUE(p.GetIgnoreLayerCollision(4, 24));
  EXPECT_FALSE(p.GetIgnoreLayerCollision(24, 25));
  EXPECT_FALSE(p.GetIgnoreLayerCollision(0, 0));
}

struct BadCase {
  // Becomes the test's suffix, so it must be unique and made of characters gtest accepts in a
  // name.
  const char* name;
  const char* json;
  const char* message;  // part of the error line
};

class BadSettings : public PhysicsSettingsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSettings, AreReportedAndKeepTheirDefaults) {
  Write(GetParam().json);
  PhysicsSettings s;
  // One ignored pair makes this matrix differ from a fresh one, so keeping it and resetting it
  // give different results below.
  s.matrix.Ignore(3, 3);
  const PhysicsSettings before = s;
  EXPECT_FALSE(ReadPhysicsSettings(path, s));
  EXPECT_TRUE(log.Contains(path + ": " + GetParam().message)) << (log.lines().empty() ? "" : log.lines()[0].text);
  EXPECT_EQ(s.gravity, before.gravity);
  // An "ignore" list replaces the matrix with its good entries (these have none); without one it stays.
  const bool hasIgnore = std::string(GetParam().json).find("ignore") != std::string::npos;
  EXPECT_EQ(s.matrix, hasIgnore ? LayerMatrix() : before.matrix);
}

// The 1e39 of GravityNotFinite is a valid JSON number but exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(
        BadCase{"NotJson", "{layers", "not valid JSON"},
        BadCase{"NotAnObject", "[1, 2]", "expected a JSON object"},
        BadCase{"LayerOutOfRange", R"({"layers": {"SettingsFar": 40}})", "layers.SettingsFar: 40 is not a layer number 0..31"},
        BadCase{"LayerNotANumber", R"({"layers": {"SettingsWord": "x"}})", "layers.SettingsWord: \"x\" is not a layer number"},
        BadCase{"LayerNameTaken", R"({"layers": {"Default": 7}})", "layers.Default: cannot name layer 7 \"Default\""},
        BadCase{"UnknownLayerInIgnore", R"({"ignore": [["Default", "NoSuchLayer"]]})",
                "ignore[0]: \"NoSuchLayer\" is not a defined layer name"},
        BadCase{"IgnoreNotAPair", R"({"ignore": [["Default"]]})", "ignore[0]: [\"Default\"] is not a pair"},
        BadCase{"IgnoreNotAList", R"({"ignore": {"a": 1}})", "ignore: expected a list of [layer, layer] pairs"},
        BadCase{"GravityNotAVector", R"({"gravity": "down"})", "gravity: \"down\" is not a gravity vector"},
        BadCase{"GravityNotFinite", R"({"gravity": [0, 1e39, 0]})", "gravity: [0,1e+39,0] is not a gravity vector"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsSettingsTest, GivenAListTheRejectionsGoThereInsteadOfTheLog) {
  // 20000 nested lists would also strain a parser or destructor that recurses once per level.
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  struct Case {
    std::string json;
    std::string message;
  } cases[] = {
      {R"({"gravity": "down", "ignore": [["Default"]]})", ": gravity: \"down\" is not a gravity vector"},
      {"{layers", ": not valid JSON"},
      {R"({"ignore": )" + deep + "}", ": nested more than 100 levels deep"},
  };
  for (const Case& c : cases) {
    Write(c.json);
    PhysicsSettings s;
    std::vector<std::string> errors;
    // Cut to 40 characters, since the deep case would print over 40000.
    EXPECT_FALSE(ReadPhysicsSettings(path, s, &errors)) << c.json.substr(0, 40);
    ASSERT_FALSE(errors.empty());
    // rfind from position 0 is a starts-with test; anything after the prefix is free.
    EXPECT_EQ(errors[0].rfind(path + c.message, 0), 0u) << errors[0];
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
  std::vector<std::string> errors;
  PhysicsSettings s;
  Write(R"({"gravity": [0, -3, 0]})");
  EXPECT_TRUE(ReadPhysicsSettings(path, s, &errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(ReadPhysicsSettings(path + ".missing", s, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot be opened"), std::string::npos);
}

TEST_F(PhysicsSettingsTest, AMissingFileKeepsEverything) {
  World w;
  PhysicsWorld& p = w.GetSystem<PhysicsWorld>();
  // Set before the failed load, to show that the load does not reset the matrix.
  p.IgnoreLayerCollision(5, 6);
  EXPECT_FALSE(p.LoadSettings(path + ".missing"));
  EXPECT_TRUE(log.Contains(path + ".missing: cannot be opened; physics settings keep their defaults"));
  EXPECT_TRUE(p.GetIgnoreLayerCollision(5, 6));
  EXPECT_EQ(p.gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(PhysicsSettingsTest, GoodEntriesBesideABadOneStillApply) {
  Write(R"({"ignore": [["Default", "Water"], [99, 0], ["Water", "UI"]], "colour": 1})");
  PhysicsSettings s;
  EXPECT_FALSE(ReadPhysicsSettings(path, s));
  // The index in the message counts from zero, so the bad pair is the second one.
  EXPECT_TRUE(log.Contains("ignore[1]: 99 is not a layer"));
  EXPECT_TRUE(log.Contains("unknown key \"colour\" ignored"));
  EXPECT_FALSE(s.matrix.Collides(0, 4));
  EXPECT_FALSE(s.matrix.Collides(5, 4));
  EXPECT_TRUE(s.matrix.Collides(0, 5));
}

TEST(LayerMatrix, IsSymmetricAndIgnoresOutOfRangeLayers) {
  LayerMatrix m;
  EXPECT_TRUE(m.Collides(0, 31));
  m.Ignore(2, 9);
  EXPECT_FALSE(m.Collides(9, 2));
  EXPECT_FALSE(m.Collides(2, 9));
  m.Ignore(9, 2, false);
  EXPECT_TRUE(m.Collides(2, 9));
  // Out-of-range layers change nothing, which the comparison with a fresh matrix confirms; asking
  // about one answers that it does not collide.
  m.Ignore(-1, 40);
  EXPECT_FALSE(m.Collides(-1, 0));
  EXPECT_FALSE(m.Collides(0, 32));
  EXPECT_EQ(m, LayerMatrix());
}

TEST(PhysicsSettingsLayers, IgnoreLayerCollisionRejectsBadLayers) {
  LogCapture log;
  // No fixture here, so quiet mode is set and restored by hand.
  Log::SetQuiet(true);
  World w;
  w.GetSystem<PhysicsWorld>().IgnoreLayerCollision(-1, 40);
  Log::SetQuiet(false);
  EXPECT_TRUE(log.Contains("Physics::IgnoreLayerCollision: layers must be 0..31 (got -1, 40)"));
}

}  // namespace
}  // namespace bistro
