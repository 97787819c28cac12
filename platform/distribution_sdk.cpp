#include "platform/distribution_sdk.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "platform/desktop_distribution_sdk.h"

namespace bistro {
namespace {

DistributionSdk* inUse = nullptr;

// The stand-in of a program that installed none: no window of its own and no
// events file; its adverts answer at once from the settings.
DistributionSdk& BuiltIn() {
  static DesktopDistributionSdk sdk(Settings::Current(), nullptr, /*headless=*/true, /*seed=*/1);
  return sdk;
}

// Gives the SDK in use its frame time at the start of each frame, so its
// results arrive on the main thread, before any Update.
class DistributionSystem final : public WorldSystem {
 public:
  void OnPhase(FramePhase phase, World&) override {
    if (phase == FramePhase::Input) Distribution::Current().Update(Time::unscaledDeltaTime);
  }
  int Priority() const override { return -100; }
};

}  // namespace

DistributionSdk& Distribution::Current() { return inUse ? *inUse : BuiltIn(); }

void Distribution::Use(DistributionSdk* sdk) { inUse = sdk; }

void Distribution::Install(World& world) { world.GetSystem<DistributionSystem>(); }

}  // namespace bistro
