/*
 * Remembers one loader and fills a static A/B record, which other code can read without holding a
 * loader. The record stays readable if the component that fetched it goes.
 */
#include "game/monetization/remote_configs_loader.h"

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "platform/publisher_sdk.h"

namespace bistro {

RemoteConfigsLoader* RemoteConfigsLoader::Instance() {
  if (RemoteConfigsLoader* live = instance_.Get()) return live;
  // Nothing is created here: with no world, or no loader in it, the caller gets null and the next
  // call searches again.
  World* world = World::Current();
  if (!world) return nullptr;
  RemoteConfigsLoader* found = world->FindObjectOfType<RemoteConfigsLoader>();
  instance_ = found;
  return found;
}

void RemoteConfigsLoader::InitializeABTest() {
  abTestRemoteConfig = GetRemoteItem<ABTestRemoteConfig>(Publisher::Current(), ABTestRemoteConfig::kRecordType);
  Log::Info("ABTest : " + abTestRemoteConfig.ABTestGAName);
}

void RemoteConfigsLoader::Awake() { ClaimInstance(instance_, this); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RemoteConfigsLoader)
