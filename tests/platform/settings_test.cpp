/*
 * Checks how the settings file becomes a SettingsData and what happens when the file is missing,
 * broken or partly wrong. LoadFile and Parse return the data together with their warnings and are
 * checked on that result, while Load also puts the data in use for the whole process, where
 * Current reads it. The rule throughout is that bad input costs only the value it touches: that
 * value keeps its default, a warning names it, and the rest still applies.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace bistro {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own for the settings file and keeps the expected warnings out of
// the test output.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name of a parameterised test ends in "/0", "/1" and so on, which makes a nested path;
    // create_directories makes every level of it.
    dir = fs::temp_directory_path() / ("bistro-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // A LogCapture still sees the warnings while the log is quiet, as the tests below rely on.
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    // Load changes the settings of the whole process, so the defaults are put back for the next
    // test.
    Settings::Use(SettingsData{});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& text) {
    std::string path = (dir / "bistro.json").string();
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before the path is returned. A second call in the same test replaces the file.
    std::ofstream(path) << text;
    return path;
  }
  fs::path dir;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaultsQuietly) {
  LogCapture log;
  SettingsLoad load = Settings::LoadFile((dir / "nothing.json").string());
  // A missing file is a normal start and not an error, so it is told apart by this flag and not by
  // a warning.
  EXPECT_FALSE(load.fileFound);
  EXPECT_TRUE(load.warnings.empty());
  EXPECT_EQ(log.Count(LogLevel::Warn), 0);
  EXPECT_EQ(load.data.channel, "common");
  EXPECT_EQ(load.data.packageMode, "none");  // a player's package: adverts on
  EXPECT_EQ(load.data.feedback, "");
  EXPECT_TRUE(load.data.rewardedWatchToEnd);
  EXPECT_FALSE(load.data.moreGames);
  EXPECT_EQ(load.data.cohort, "");
  EXPECT_FALSE(load.data.testMode);
  EXPECT_FALSE(load.data.remoteConfigInUse);
  EXPECT_DOUBLE_EQ(load.data.adFillRate, 1.0);
  EXPECT_TRUE(load.data.remoteValues.empty());
}

TEST_F(SettingsTest, GoodFileSetsEveryValue) {
  SettingsLoad load = Settings::LoadFile(Write(R"({
    "channel": "opposd", "packageMode": "cheat", "testMode": true, "cohort": "AdFreqMoon",
    "remoteConfigInUse": true, "sdkInitDelay": 2,
    "remoteValues": { "jg": "45", "hbsh": 1 },
    "remoteRecords": { "ABTestRemoteConfig": { "ABTestGAName": "B" } },
    "adFillRate": 0.25, "rewardedVideoSeconds": 8, "interstitialSeconds": 2.5,
    "feedback": "QQ 12345", "rewardedWatchToEnd": false, "moreGames": true })"));
  EXPECT_TRUE(load.fileFound);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(load.warnings.empty()) << load.warnings.front();
  const SettingsData& d = load.data;
  EXPECT_EQ(d.channel, "opposd");
  EXPECT_EQ(d.packageMode, "cheat");
  EXPECT_TRUE(d.testMode);
  EXPECT_EQ(d.cohort, "AdFreqMoon");
  EXPECT_TRUE(d.remoteConfigInUse);
  EXPECT_DOUBLE_EQ(d.sdkInitDelay, 2);
  EXPECT_EQ(d.remoteValues.at("jg"), "45");
  EXPECT_EQ(d.remoteValues.at("hbsh"), "1");  // a number is taken as its text
  EXPECT_EQ(d.remoteRecords.at("ABTestRemoteConfig").at("ABTestGAName"), "B");
  EXPECT_DOUBLE_EQ(d.adFillRate, 0.25);
  EXPECT_DOUBLE_EQ(d.rewardedVideoSeconds, 8);
  EXPECT_DOUBLE_EQ(d.interstitialSeconds, 2.5);
  EXPECT_EQ(d.feedback, "QQ 12345");
  EXPECT_FALSE(d.rewardedWatchToEnd);
  EXPECT_TRUE(d.moreGames);
}

// The fragment is a whole key and value, to be placed inside an object after a good "channel".
struct BadValue {
  const char* json;
  const char* key;  // named in the warning
};

// Inherits the fixture as well, so every bad value runs with its quiet log and its clean-up.
class SettingsBadValueTest : public SettingsTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(SettingsBadValueTest, IsIgnoredWithAWarningNamingTheKey) {
  const BadValue& bad = GetParam();
  LogCapture log;
  // A good value beside the bad one still loads.
  SettingsLoad load = Settings::Parse(std::string("{ \"channel\": \"oppo\", ") + bad.json + " }", "bistro.json");
  // One bad value gives exactly one warning, and its text is checked for both the key and the
  // source name handed to Parse.
  ASSERT_EQ(load.warnings.size(), 1u);
  EXPECT_NE(load.warnings[0].find(std::string("\"") + bad.key + "\""), std::string::npos) << load.warnings[0];
  EXPECT_NE(load.warnings[0].find("bistro.json"), std::string::npos);
  EXPECT_TRUE(log.Contains(load.warnings[0]));
  EXPECT_EQ(load.data.channel, "oppo");
  // Compared with a fresh SettingsData and not with written numbers, so a changed default does not
  // break these cases.
  SettingsData defaults;
  EXPECT_DOUBLE_EQ(load.data.adFillRate, defaults.adFillRate);
  EXPECT_EQ(load.data.packageMode, defaults.packageMode);
  EXPECT_EQ(load.data.testMode, defaults.testMode);
  EXPECT_DOUBLE_EQ(load.data.sdkInitDelay, defaults.sdkInitDelay);
}

// Covers numbers outside their range on both sides (1.5 and -0.1 for a rate), wrong types, null,
// and a misspelt key. A bad entry inside an object is named by its path, such as
// "remoteValues.jg".
INSTANTIATE_TEST_SUITE_P(Keys, SettingsBadValueTest,
                         ::testing::Values(BadValue{R"("adFillRate": 1.5)", "adFillRate"},
                                           BadValue{R"("adFillRate": "half")", "adFillRate"},
                                           BadValue{R"("adFillRate": -0.1)", "adFillRate"},
                                           BadValue{R"("packageMode": 3)", "packageMode"},
                                           BadValue{R"("testMode": "yes")", "testMode"},
                                           BadValue{R"("sdkInitDelay": -1)", "sdkInitDelay"},
                                           BadValue{R"("rewardedVideoSeconds": null)", "rewardedVideoSeconds"},
                                           BadValue{R"("remoteValues": ["jg"])", "remoteValues"},
                                           BadValue{R"("remoteValues": {"jg": true})", "remoteValues.jg"},
                                           BadValue{R"("remoteRecords": {"ABTestRemoteConfig": 1})",
                                                    "remoteRecords.ABTestRemoteConfig"},
                                           BadValue{R"("feedback": 5)", "feedback"},
                                           BadValue{R"("rewardedWatchToEnd": 1)", "rewardedWatchToEnd"},
                                           BadValue{R"("moreGames": "on")", "moreGames"},
                                           BadValue{R"("chanel": "oppo")", "chanel"}));

TEST_F(SettingsTest, AValueNestedTooDeeplyIsIgnoredAndTheRestApplies) {
  // 20000 nested arrays, far beyond the limit of 100 levels named in the warning. Code that calls
  // itself once for each level could run out of stack on such a value.
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  LogCapture log;
  SettingsLoad load = Settings::LoadFile(Write(R"({"channel": "oppo", "remoteRecords": {"Deep": {"a": )" + deep +
                                               R"(}, "ABTestRemoteConfig": {"group": "b"}}, "cohort": )" + deep +
                                               R"(, "adFillRate": 0.25})"));
  // The same deep text stands in two places, and each gives its own warning. Only the record
  // "Deep" is dropped, not the whole of "remoteRecords", so its neighbour still loads.
  ASSERT_EQ(load.warnings.size(), 2u);
  EXPECT_NE(load.warnings[0].find("\"remoteRecords.Deep\" is nested more than 100 levels deep; ignored"),
            std::string::npos)
      << load.warnings[0];
  EXPECT_NE(load.warnings[1].find("\"cohort\" is nested more than 100 levels deep"), std::string::npos)
      << load.warnings[1];
  EXPECT_EQ(load.data.channel, "oppo");
  EXPECT_DOUBLE_EQ(load.data.adFillRate, 0.25);
  EXPECT_EQ(load.data.cohort, "");
  EXPECT_EQ(load.data.remoteRecords.count("Deep"), 0u);
  // This has to stop the test on failure, because the lookup with [] below would create the
  // missing record.
  ASSERT_EQ(load.data.remoteRecords.count("ABTestRemoteConfig"), 1u);
  EXPECT_EQ(load.data.remoteRecords["ABTestRemoteConfig"]["group"], "b");
}

TEST_F(SettingsTest, FileThatIsNotJsonGivesTheDefaultsAndOneWarning) {
  // Text that breaks off, valid JSON whose root is not an object, and an empty file. All three
  // count as found, unlike a missing file.
  for (const char* text : {"{ \"channel\": ", "[1, 2]", ""}) {
    SettingsLoad load = Settings::LoadFile(Write(text));
    EXPECT_TRUE(load.fileFound);
    ASSERT_EQ(load.warnings.size(), 1u) << text;
    EXPECT_NE(load.warnings[0].find((dir / "bistro.json").string()), std::string::npos);
    EXPECT_EQ(load.data.channel, "common");
  }
}

TEST_F(SettingsTest, LoadPutsTheFileInUse) {
  Settings::Load(Write(R"({ "cohort": "GemsUI" })"));
  EXPECT_EQ(Settings::Current().cohort, "GemsUI");
  // Loading a missing file replaces the settings in use with the defaults; the earlier cohort does
  // not stay.
  Settings::Load((dir / "missing.json").string());
  EXPECT_EQ(Settings::Current().cohort, "");
}

TEST_F(SettingsTest, DefaultPathFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed the
  // variable. After that `old` only tells whether it was set, so that unset and empty are restored
  // differently.
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  // A check that does not end the test on failure, so the variable is restored below either way.
  EXPECT_EQ(Settings::DefaultPath(), (dir / "bistro" / "bistro.json").string());
  if (old)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace bistro
