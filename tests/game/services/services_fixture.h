// A world for start-up tests: an in-memory store, a fake publisher SDK, a test
// distribution SDK, the game's component types, a stand-in red-envelope check, and the three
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
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/remote_configs_loader.h"
#include "game/register.h"
#include "game/services/global.h"
#include "game/services/setup.h"
#include "platform/fake_publisher_sdk.h"
#include "platform/settings.h"
#include "temp_assets.h"
#include "fake_distribution_use.h"
#include "world_fixture.h"

namespace bistro::testing {

// The red-envelope check as the town hook asks for it: every call recorded.
// The distribution bridge itself is the real one over the test SDK (`dist`).
class FakeBridge final : public Component, public IHongbaoCtrl {
  BISTRO_COMPONENT(FakeBridge)
 public:
  template <class V>
  void Fields(V&) {}
  void CheckShowHongbao(std::function<void()>) override { calls.push_back("CheckShowHongbao"); }

  void Install() { IHongbaoCtrl::Instance = this; }
  static void Uninstall() { IHongbaoCtrl::Instance = nullptr; }

  std::vector<std::string> calls;
};

class ServicesFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Publisher::Use(&sdk);
    dist.readyByDefault = false;  // no advert ready unless a test says so
    Distribution::Use(&dist);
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
    Distribution::Use(nullptr);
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
  FakeDistributionSdk dist;
  TempAssets assets;
};

}  // namespace bistro::testing
