/*
 * Runs a DesktopPlatform from a real settings file in a temporary folder. While the platform
 * lives, its publisher and haptics are the current ones, and one world frame initialises the
 * publisher. After its scope ends, the test checks that others have taken over and reads back the
 * events file.
 */
#include "platform/desktop_platform.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/haptics.h"

namespace bistro {
namespace {

namespace fs = std::filesystem;

TEST(DesktopPlatformTest, ReadsTheSettingsFileAndWritesEventsBesideTheSavedState) {
  fs::path dir = fs::temp_directory_path() / ("bistro-platform-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string config = (dir / "bistro.json").string();
  std::ofstream(config) << R"({ "cohort": "GemsUI", "sdkInitDelay": 0 })";
  // Plain addresses outlive the platform, so they can be compared after it is destroyed without
  // touching the dead objects.
  const void* platformSdk = nullptr;
  const void* platformHaptics = nullptr;
  {
    DesktopPlatform platform(config, (dir / "data").string());
    platformSdk = &platform.publisher();
    platformHaptics = &Haptics::Current();
    EXPECT_EQ(&Publisher::Current(), &platform.publisher());
    EXPECT_EQ(Settings::Current().cohort, "GemsUI");
    EXPECT_EQ(Publisher::Current().GetCohort(), "GemsUI");
    EXPECT_EQ(platform.eventsPath(), (dir / "data" / "events.jsonl").string());
    World world;
    platform.Install(world);
    // One frame is enough because the settings file sets sdkInitDelay to 0.
    world.RunFrames(1, 1.0f / 30);
    EXPECT_TRUE(Publisher::Current().IsInitialized());
  }
  Settings::Use(SettingsData{});
  EXPECT_NE(static_cast<const void*>(&Publisher::Current()), platformSdk);  // back to the built-in ones
  EXPECT_NE(static_cast<const void*>(&Haptics::Current()), platformHaptics);
  std::ifstream events((dir / "data" / "events.jsonl").string());
  std::string line;
  ASSERT_TRUE(std::getline(events, line));
  EXPECT_EQ(Json::parse(line).at("event"), "Initialized");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bistro
