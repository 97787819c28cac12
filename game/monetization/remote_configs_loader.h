// RemoteConfigsLoader: fetches the remote A/B record from the publisher SDK
// once, when the loading scene has seen the SDK finish initialising.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "game/monetization/ab_test_remote_config.h"

namespace bistro {

class RemoteConfigsLoader final : public Component {
  BISTRO_COMPONENT(RemoteConfigsLoader)

 public:
  // The record in use: the defaults until InitializeABTest() replaces it.
  static inline ABTestRemoteConfig abTestRemoteConfig{};
  BISTRO_STATIC_RESET(RemoteConfigsLoader::abTestRemoteConfig, World);

  // The live loader; when none is remembered, the first one in the scene, remembered.
  static RemoteConfigsLoader* Instance();

  // Replaces the record with the SDK's remote item (or its defaults) and logs
  // "ABTest : " + ABTestGAName.
  void InitializeABTest();

  template <class V>
  void Fields(V&) {}

  void Awake() override;

 private:
  static inline Ref<RemoteConfigsLoader> instance_;
  BISTRO_STATIC_RESET(RemoteConfigsLoader::instance_, World);
};

}  // namespace bistro
