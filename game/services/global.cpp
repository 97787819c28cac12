/*
 * Reacts to scene loads for the whole run. The surviving instance hooks the scene manager in
 * Awake, and OnSceneLoaded then sets the banner, mini video and interstitial state for the scene
 * that opened. Update asks for timed interstitials only while that state allows it.
 */
#include "game/services/global.h"

#include "engine/core/component_impl.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/edition/hongbao_ctrl_link.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/sdk_manager.h"
#include "game/services/first_scene.h"

namespace bistro {

void Global::Awake() {
  if (Global* live = Instance.Get(); live && live != this) {
    world().Destroy(this);  // the component only: its object may carry other things
    return;
  }
  Instance = this;
  // The engine's hook list has no removal: the hook asks for this component each time.
  Ref<Global> self(this);
  world().GetSystem<SceneManager>().sceneLoaded.push_back([self](const std::string& name, LoadSceneMode) {
    if (Global* g = self.Get()) g->OnSceneLoaded(name);
  });
}

void Global::Start() {
  // A duplicate that Awake has marked for removal must not make its object persistent.
  if (Instance.Get() == this) world().DontDestroyOnLoad(&gameObject());
}

void Global::OnSceneLoaded(const std::string& sceneName) {
  loadedScene = sceneName;
  showGamingInterstitial = sceneName == kRestaurantScene;
  // The flag is static, so the banner is requested once, not on each load.
  if (!showBanner) {
    showBanner = true;
    KivoCanvas::ShowBanner();
  }
  if (sceneName == kTownScene) {
    KivoCanvas::ShowMiniVideo(nullptr);
    ResetGameUpgradeOrUnlockTimes();
    SDKManager::HomeEvents();
    if (SDKManager::GetChannel() == "opposd")
      if (IHongbaoCtrl* hongbao = IHongbaoCtrl::Instance.Get()) hongbao->CheckShowHongbao({});
    // Leaves before the HideMiniVideo below, which would undo the ShowMiniVideo above.
    return;
  }
  if (sceneName == kRestaurantScene) SDKManager::StartCountGamingInterstitialTimes();
  KivoCanvas::HideMiniVideo();
}

void Global::Update() {
  if (!showGamingInterstitial) return;
  SDKManager::ShowInterstitialByServerTimes(kUpgradeInterstitial);
}

void Global::AddGameUpgradeOrUnlockTimes() {
  GameUpgradeOrUnlockTimes += 1;
  // Calls one and two stop here; the third makes both requests and sets the count back to 0.
  // Entering the town also resets it, so two upgrades before a visit do not count afterwards.
  if (GameUpgradeOrUnlockTimes <= 2) return;
  SDKManager::ShowInterstitial(kUpgradeInterstitial, false, 0, false, false);
  SDKManager::ShowInterstitial(kUpgradeInterstitial, true, 0, false, false);
  GameUpgradeOrUnlockTimes = 0;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Global)
