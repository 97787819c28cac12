// A world for unlock pads: an in-memory store that outlives restarts, level 2,
// the shipped pad template, recording haptics, and probes standing in for the
// tutorial and the staff hints, and a fake publisher SDK that records the adverts asked for.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_roots.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/engine_components.h"
#include "engine/physics/physics_world.h"
#include "engine/store/prefs.h"
#include "game/economy/unlock_area.h"
#include "game/items/items_fixture.h"
#include "game/levels/level_manager.h"
#include "game/presentation/effects_manager.h"
#include "game/presentation/haptic_manager.h"
#include "game/register.h"
#include "game/services/global.h"
#include "game/staff/unloader_helper_link.h"
#include "game/staff/waiter_helper_link.h"
#include "game/tutorial/tutorial_unlock_link.h"
#include "platform/fake_publisher_sdk.h"
#include "platform/haptics.h"
#include "platform/recording_haptics.h"

namespace bistro::testing {

// Services() puts this in ITutorial::Instance. It also implements ITutorialUnlockReport, so one
// object serves both interfaces and the report list can be read from the fixture's tutorial
// pointer.
class TutorialProbe final : public Component, public ITutorial, public ITutorialUnlockReport {
  BISTRO_COMPONENT(TutorialProbe)
 public:
  std::vector<std::string> reports;  // the names of the pads reported
  template <class V>
  void Fields(V&) {}
  // Copies the name, so the entry stays readable after the pad itself is destroyed.
  void ReportUnlock(UnlockArea& area) override { reports.push_back(area.gameObject().name); }
};

// Services() does not install this one. A test that wants it must set IWaiterHelper::Instance
// itself; TearDown clears the pointer.
class WaiterHintProbe final : public Component, public IWaiterHelper {
  BISTRO_COMPONENT(WaiterHintProbe)
 public:
  int reports = 0;
  template <class V>
  void Fields(V&) {}
  void ReportUnlock() override { ++reports; }
};

class UnloaderHintProbe final : public Component, public IUnloaderHelper {
  BISTRO_COMPONENT(UnloaderHintProbe)
 public:
  int reports = 0;
  template <class V>
  void Fields(V&) {}
  void ReportUnlock() override { ++reports; }
};

// Marks the streamers template, so spawned copies can be counted.
class StreamersMark final : public Component {
  BISTRO_COMPONENT(StreamersMark)
 public:
  template <class V>
  void Fields(V&) {}
};

class UnlockFixture : public ItemsFixture {
 protected:
  static constexpr int kLevel = 2;

  void SetUp() override {
    ItemsFixture::SetUp();
    Haptics::Use(&haptics);
    Publisher::Use(&publisher);
    Prefs::SetInt(LevelManager::kLevelNumberKey, kLevel);
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterGameComponents(r);
    LoadLayers();
  }
  void TearDown() override {
    ItemsFixture::TearDown();
    Haptics::Use(nullptr);
    Publisher::Use(nullptr);
  }

  // The shipped layer names ("Station" for pads).
  void LoadLayers() {
    std::optional<std::string> settings = AssetRoots::Resolve("data/physics");
    ASSERT_TRUE(settings.has_value());
    ASSERT_TRUE(world->GetSystem<PhysicsWorld>().LoadSettings(*settings));
  }

  // Quit and start again: the scene goes, the store stays.
  void Restart() {
    Prefs::Commit();
    world.reset();
    world = std::make_unique<World>();
    LoadLayers();
  }

  // The shipped pad named `name` at the scene price `sceneCost`, guarding a new
  // child "Guarded" that `dress` may fill. Not started yet.
  UnlockArea* Pad(const std::string& name, int sceneCost, const std::function<void(GameObject&)>& dress = {}) {
    GameObject* tpl = Resources::Load("Economy/UnlockArea");
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // the null check below ends the call instead.
    EXPECT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    if (!tpl) return nullptr;
    GameObject* g = world->Instantiate(*tpl);
    g->name = name;
    auto* pad = g->GetComponent<UnlockArea>();
    pad->cost = sceneCost;
    GameObject* guarded = world->CreateGameObject("Guarded", &g->transform());
    if (dress) dress(*guarded);
    pad->unlockedGO = guarded;
    return pad;
  }

  // The feedback services an unlock calls on.
  void Services() {
    world->CreateGameObject("Haptics")->AddComponent<HapticManager>();
    auto* effects = world->CreateGameObject("Effects")->AddComponent<EffectsManager>();
    GameObject* streamers = world->CreateTemplate("Streamers");
    streamers->AddComponent<StreamersMark>();
    effects->streamersPrefab = streamers;
    tutorial = world->CreateGameObject("Tutorial")->AddComponent<TutorialProbe>();
    ITutorial::Instance = tutorial;
  }

  // Builds a pad's store key: Key("Pad", "amtLeft") gives "LVL2PadamtLeft".
  static std::string Key(const std::string& padName, const char* suffix, int level = kLevel) {
    return "LVL" + std::to_string(level) + padName + suffix;
  }
  int Streamers() const { return static_cast<int>(world->FindObjectsOfType<StreamersMark>(true).size()); }
  int MediumImpacts() const {
    int n = 0;
    for (HapticImpact i : haptics.impacts) n += i == HapticImpact::Medium;
    return n;
  }
  // Reads the new dock's text, not costText. The pad must have its costCanvas and that text wired.
  static std::string CostShown(const UnlockArea& pad) { return pad.costCanvas->newCostText->text; }

  RecordingHaptics haptics;
  TutorialProbe* tutorial = nullptr;
  FakePublisherSdk publisher;
  FakePublisherSdk* ads = &publisher;
};

}  // namespace bistro::testing
