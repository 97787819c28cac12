/*
 * Registers this component as the live ISDKManagerAds and forwards its calls to SDKManager's
 * static operations, so it keeps no ad state itself.
 */
#include "game/edition/sdk_manager_ads.h"

#include "engine/core/component_impl.h"
#include "game/edition/sdk_manager.h"

namespace bistro {

void SDKManagerAds::Awake() { ISDKManagerAds::Instance = this; }

void SDKManagerAds::OnDestroy() {
  // Clears the slot only while it still holds this object, so another bridge registered since then
  // stays live.
  if (ISDKManagerAds::Instance.Get() == this) ISDKManagerAds::Instance = nullptr;
}

bool SDKManagerAds::IsAdReady(const std::string& placement, bool showTips) {
  return SDKManager::IsAdReady(placement, showTips);
}

bool SDKManagerAds::TestMode() const { return SDKManager::TestMode; }

void SDKManagerAds::ShowVideo(const std::string& placement, std::function<void()> callbackSucc,
                              std::function<void()> callbackFail) {
  SDKManager::ShowVideo(placement, std::move(callbackSucc), std::move(callbackFail));
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SDKManagerAds)
