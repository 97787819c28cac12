// A world for start-up tests: an in-memory store, a fake publisher SDK, the
// game's component types, stand-ins for the distribution bridge, and the three
// scenes of the game as small files.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/scene_manager.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_component_list.h"
#include "game/edition/hongbao_ctrl_link.h"
#include "game/edition/kivo_banner_link.h"
#include "game/edition/kivo_canvas_link.h"
#include "game/edition/sdk_manager_scene_link.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/remote_configs_loader.h"
#include "game/register.h"
#include "game/services/global.h"
#include "game/services/setup.h"
#include "platform/fake_publisher_sdk.h"
#include "platform/settings.h"
#include "temp_assets.h"
#include "world_fixture.h"

namespace bistro::testing {

// The distribution bridge as the scene hooks see it: every call recorded.
class FakeBridge final : public Component, public ISDKManagerScenes, public IKivoCanvas, public IKivoBanner,
                         public IHongbaoCtrl {
  BISTRO_COMPONENT(FakeBridge)
 public:
  template <class V>
  void Fields(V&) {}
  std::string GetChannel() const override { return channel; }
  void HomeEvents() override { calls.push_back("HomeEvents"); }
  void StartCountGamingInterstitialTimes() override { calls.push_back("StartCountGamingInterstitialTimes"); }
  void ShowInterstitialByServerTimes(const std::string& type) override { serverTimed.push_back(type); }
  void ShowInterstitial(const std::string& type, bool isOppo, float, bool, bool) override {
    interstitials.emplace_back(type, isOppo);
  }
  void ShowMiniVideo() override { calls.push_back("ShowMiniVideo"); }
  void HideMiniVideo() override { calls.push_back("HideMiniVideo"); }
  void ShowNative() override {}
  void HideNative() override {}
  bool IsShowingMiniVideo() const override { return false; }
  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void CheckShowHongbao(std::function<void()>) override { calls.push_back("CheckShowHongbao"); }

  void Install() {
    ISDKManagerScenes::Instance = this;
    IKivoCanvas::Instance = this;
    IKivoBanner::Instance = this;
    IHongbaoCtrl::Instance = this;
  }
  static void Uninstall() {
    ISDKManagerScenes::Instance = nullptr;
    IKivoCanvas::Instance = nullptr;
    IKivoBanner::Instance = nullptr;
    IHongbaoCtrl::Instance = nullptr;
  }

  std::string channel = "common";
  std::vector<std::string> calls;
  std::vector<std::string> serverTimed;
  std::vector<std::pair<std::string, bool>> interstitials;
};

class ServicesFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Publisher::Use(&sdk);
    ComponentRegistry& r = ComponentRegistry::Global();
    ui::RegisterUiComponents(r);
    RegisterGameComponents(r);
    assets.Write("scenes/Loading", R"({"objects": [
      {"name": "Global", "components": [{"type": "Global"}]},
      {"name": "Managers", "components": [{"type": "Setup"}, {"type": "RemoteConfigsLoader"}, {"type": "HapticManager"}]},
      {"name": "Loading", "components": [{"type": "LoadingController"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
                                        {"type": "LoadingScreenView", "_loadingBar": "Bar", "_controller": "/Loading"}],
       "children": [{"name": "Bar", "components": [{"type": "RectTransform"},
                                                  {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]}]}]})");
    assets.Write("scenes/SampleScene", R"({"objects": [{"name": "Restaurant"}]})");
    assets.Write("scenes/TownScene", R"({"objects": [{"name": "Town"}]})");
  }
  void TearDown() override {
    WorldFixture::TearDown();
    Settings::Use(SettingsData{});
    Publisher::Use(nullptr);
    Prefs::Use(nullptr);
  }
  FakeBridge* MakeBridge() {
    GameObject* go = world->CreateGameObject("Bridge");
    world->DontDestroyOnLoad(go);
    auto* bridge = go->AddComponent<FakeBridge>();
    bridge->Install();
    return bridge;
  }
  std::string Scene() const { return SceneManager::ActiveSceneName(); }

  std::unique_ptr<PrefsStore> store;
  FakePublisherSdk sdk;
  TempAssets assets;
};

}  // namespace bistro::testing
