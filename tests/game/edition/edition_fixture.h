// A world for the distribution bridge: an in-memory store, the fake
// distribution SDK (no advert ready unless a test says so), the game's component types, and a scene with the bridge,
// the main canvas (mini-video, target and native rectangles), the tips canvas
// with its item template and the exit canvas with its dialog.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/engine_components.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_sampler.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/popup_exit_game.h"
#include "game/edition/sdk_manager.h"
#include "game/register.h"
#include "platform/settings.h"
#include "temp_assets.h"
#include "fake_distribution_use.h"
#include "world_fixture.h"

namespace bistro::testing {

class EditionFixture : public WorldFixture {
 protected:
  static constexpr float kQuarter = 0.25f;  // a frame step that adds up exactly

  void SetUp() override {
    WorldFixture::SetUp();
    dist.readyByDefault = false;
    Distribution::Use(&dist);
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    InputFeed::Reset();
    world->GetSystem<InputSampler>();
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    assets.Write("scenes/Bridge", R"({"objects": [
      {"name": "SDKManager", "components": [{"type": "SDKManager"}]},
      {"name": "KivoCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
          {"type": "KivoCanvas", "CanvasType": 0, "miniVideoRect": "Mini", "targetMiniVideoRect": "Target",
           "nativeRect": "Native"}],
       "children": [
          {"name": "Mini", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]},
          {"name": "Target", "components": [{"type": "RectTransform", "anchoredPosition": [200, -300],
                                             "sizeDelta": [300, 500]}]},
          {"name": "Native", "components": [{"type": "RectTransform", "sizeDelta": [900, 600]}]}]},
      {"name": "TipsCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
          {"type": "KivoCanvas", "CanvasType": 4, "tipsItem": "Container/Item"}],
       "children": [{"name": "Container", "components": [{"type": "RectTransform"}],
          "children": [{"name": "Item", "components": [{"type": "RectTransform"}, {"type": "TipsItem", "tip": "/TipsCanvas/Container/Item/Label"}],
             "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]},
      {"name": "ExitCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
          {"type": "CanvasGroup"},
          {"type": "PopupExitGame", "btnSure": "Sure", "btnCancel": "Cancel", "btnClose": "Close"},
          {"type": "KivoCanvas", "CanvasType": 5}],
       "children": [
          {"name": "Sure", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "Cancel", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
  }
  void TearDown() override {
    WorldFixture::TearDown();
    Settings::Use(SettingsData{});
    Prefs::Use(nullptr);
    InputFeed::Reset();
    Distribution::Use(nullptr);
  }

  // Starts the run: the settings file says `testMode`; the bridge's scene is built and one frame runs.
  void Launch(bool testMode = false) {
    SettingsData settings;
    settings.testMode = testMode;
    Settings::Use(settings);
    ASSERT_TRUE(SceneManager::Get().LoadNow("Bridge"));
    RunFrames(1, kQuarter);
    exitPopup = world->FindObjectOfType<PopupExitGame>();
    ASSERT_NE(exitPopup, nullptr);
  }
  // The next run of the program: a new world, the run's state back at its start.
  void NewRun() {
    world.reset();
    Time::Reset();
    world = std::make_unique<World>();
    world->GetSystem<InputSampler>();
  }
  void PressKey(const char* key) {
    InputFeed::SetKey(key, true);
    RunFrames(1, kQuarter);
    InputFeed::SetKey(key, false);
    RunFrames(1, kQuarter);
  }
  GameObject* TipTemplate() const { return world->Find("TipsCanvas/Container/Item"); }

  std::unique_ptr<PrefsStore> store;
  FakeDistributionSdk dist;
  TempAssets assets;
  PopupExitGame* exitPopup = nullptr;
};

}  // namespace bistro::testing
