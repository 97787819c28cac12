/*
 * Drives InitializeABTest against a fake publisher SDK: the item under "ABTestRemoteConfig"
 * becomes the static abTestRemoteConfig record, and its group name is logged. Fields the item
 * lacks keep their defaults, while a missing or mistyped item gives the whole default record. The
 * record is static and outlives a test's world, so each test that reads it calls InitializeABTest
 * first. The last two tests cover which loader Instance() returns.
 */
#include "game/monetization/remote_configs_loader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "platform/fake_publisher_sdk.h"
#include "world_fixture.h"

namespace bistro {
namespace {

class RemoteConfigsLoaderTest : public testing::WorldFixture {
 protected:
  // Quiet mode is global, so TearDown turns it off again. LogCapture still receives the lines
  // while it is on.
  void SetUp() override {
    WorldFixture::SetUp();
    Publisher::Use(&sdk);
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    Publisher::Use(nullptr);
    WorldFixture::TearDown();
  }
  FakePublisherSdk sdk;
};

TEST_F(RemoteConfigsLoaderTest, RecordStartsWithItsDefaults) {
  ABTestRemoteConfig c;
  EXPECT_EQ(c.ABTestGAName, "Default");
  EXPECT_TRUE(c.VIPCostumer);
  EXPECT_FALSE(c.GameplayFluidity);
  EXPECT_FALSE(c.DifferentLevelProgression);
}

TEST_F(RemoteConfigsLoaderTest, InitializeTakesTheRemoteItemAndLogsItsName) {
  // The values differ from the defaults so that taking them shows: Town starts false and
  // VIPCostumer starts true.
  sdk.remoteItems["ABTestRemoteConfig"] = {{"ABTestGAName", "GroupB"}, {"Town", true}, {"VIPCostumer", false}};
  auto* loader = world->CreateGameObject("Remote")->AddComponent<RemoteConfigsLoader>();
  LogCapture log;
  loader->InitializeABTest();
  const ABTestRemoteConfig& c = RemoteConfigsLoader::abTestRemoteConfig;
  EXPECT_EQ(c.ABTestGAName, "GroupB");
  EXPECT_TRUE(c.Town);
  EXPECT_FALSE(c.VIPCostumer);
  EXPECT_FALSE(c.MouseTrap);  // missing fields keep their defaults
  EXPECT_TRUE(log.Contains("ABTest : GroupB"));
}

TEST_F(RemoteConfigsLoaderTest, NoRemoteItemGivesTheDefaults) {
  // A leftover value proves that the call resets the record rather than leaving it alone when
  // there is no item.
  RemoteConfigsLoader::abTestRemoteConfig.ABTestGAName = "Stale";
  auto* loader = world->CreateGameObject("Remote")->AddComponent<RemoteConfigsLoader>();
  LogCapture log;
  loader->InitializeABTest();
  EXPECT_EQ(RemoteConfigsLoader::abTestRemoteConfig.ABTestGAName, "Default");
  EXPECT_TRUE(log.Contains("ABTest : Default"));
}

TEST_F(RemoteConfigsLoaderTest, UnusableRemoteItemGivesTheDefaultsAndAWarning) {
  // Town holds a string where a bool is expected. The item is dropped as a whole: its valid group
  // name "GroupB" is not kept either.
  sdk.remoteItems["ABTestRemoteConfig"] = {{"ABTestGAName", "GroupB"}, {"Town", "yes"}};
  auto* loader = world->CreateGameObject("Remote")->AddComponent<RemoteConfigsLoader>();
  LogCapture log;
  loader->InitializeABTest();
  EXPECT_EQ(RemoteConfigsLoader::abTestRemoteConfig.ABTestGAName, "Default");
  EXPECT_FALSE(RemoteConfigsLoader::abTestRemoteConfig.Town);
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_TRUE(log.Contains("ABTest : Default"));
}

TEST_F(RemoteConfigsLoaderTest, FirstLoaderIsTheInstanceAndASecondCopyGoes) {
  auto* first = world->CreateGameObject("Remote")->AddComponent<RemoteConfigsLoader>();
  EXPECT_EQ(RemoteConfigsLoader::Instance(), first);
  GameObject* second = world->CreateGameObject("Remote2");
  // A Ref reads as null once its object is destroyed, whereas the raw pointer would dangle.
  Ref<GameObject> secondRef = second;
  second->AddComponent<RemoteConfigsLoader>();
  RunFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(RemoteConfigsLoader::Instance(), first);
}

TEST_F(RemoteConfigsLoaderTest, InstanceLooksUpTheSceneWhenNoneIsRemembered) {
  // This also requires that loaders from earlier tests are no longer remembered.
  EXPECT_EQ(RemoteConfigsLoader::Instance(), nullptr);
  GameObject* inactive = world->CreateGameObject("Remote");
  inactive->SetActive(false);  // never awoken: not remembered at creation
  auto* loader = inactive->AddComponent<RemoteConfigsLoader>();
  EXPECT_EQ(RemoteConfigsLoader::Instance(), nullptr);  // an inactive one is not found
  inactive->SetActive(true);
  EXPECT_EQ(RemoteConfigsLoader::Instance(), loader);
}

}  // namespace
}  // namespace bistro
