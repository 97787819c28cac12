#include "platform/publisher_sdk.h"

#include <memory>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "platform/desktop_publisher_sdk.h"

namespace bistro {
namespace {

PublisherSdk* inUse = nullptr;

PublisherSdk& BuiltIn() {
  static DesktopPublisherSdk sdk(Settings::Current(), "");
  return sdk;
}

// Gives the SDK in use its frame time at the start of each frame, so its
// initialisation and callbacks happen on the main thread, before any Update.
class PublisherSystem final : public WorldSystem {
 public:
  void OnPhase(FramePhase phase, World&) override {
    if (phase == FramePhase::Input) Publisher::Current().Update(Time::unscaledDeltaTime);
  }
  int Priority() const override { return -100; }
};

}  // namespace

PublisherSdk& Publisher::Current() { return inUse ? *inUse : BuiltIn(); }

void Publisher::Use(PublisherSdk* sdk) { inUse = sdk; }

void Publisher::Install(World& world) { world.GetSystem<PublisherSystem>(); }

bool Publisher::RouteReady(const std::string& placementId) {
  return route_.isReady && route_.isReady(placementId);
}

void Publisher::RouteShow(const std::string& placementId, std::function<void(bool)> done) {
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(done));
  auto once = [pending](bool result) {
    std::function<void(bool)> callback = std::move(*pending);
    *pending = nullptr;
    if (callback) callback(result);
  };
  if (!route_.show) {
    once(false);
    return;
  }
  // A copy: the route may be replaced while it plays.
  auto show = route_.show;
  show(placementId, once);
}

}  // namespace bistro
