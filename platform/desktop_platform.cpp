/*
 * Builds the services of a desktop run from one settings load and registers them as the current
 * ones, then withdraws them on destruction. The events log is declared before both SDKs that hold
 * its raw pointer, so it is made first and destroyed last.
 */
#include "platform/desktop_platform.h"

#include <filesystem>

#include "engine/store/prefs_store.h"
#include "platform/events_log.h"
#include "platform/haptics.h"
#include "platform/distribution_sdk.h"
#include "platform/publisher_sdk.h"

namespace bistro {

DesktopPlatform::DesktopPlatform(const std::string& configPath, const std::string& dataDir, bool headless,
                                 std::uint64_t adSeed)
    : settings_(Settings::Load(configPath)),
      eventsPath_(EventsLog::PathIn(std::filesystem::path(DefaultPrefsPath(dataDir)).parent_path().string())),
      events_(std::make_unique<EventsLog>(eventsPath_)),
      publisher_(std::make_unique<DesktopPublisherSdk>(settings_.data, events_.get())),
      distribution_(std::make_unique<DesktopDistributionSdk>(settings_.data, events_.get(), headless, adSeed)) {
  Publisher::Use(publisher_.get());
  Distribution::Use(distribution_.get());
  Haptics::Use(&haptics_);
}

DesktopPlatform::~DesktopPlatform() {
  // Each service is withdrawn only if it is still the current one, so a replacement set later
  // through Use stays in place. This runs before the members are destroyed, so Current never
  // refers to a dead object.
  if (&Publisher::Current() == publisher_.get()) Publisher::Use(nullptr);
  if (&Distribution::Current() == distribution_.get()) Distribution::Use(nullptr);
  if (&Haptics::Current() == &haptics_) Haptics::Use(nullptr);
}

void DesktopPlatform::Install(World& world) {
  Publisher::Install(world);
  Distribution::Install(world);
  distribution_->AttachWorld(&world);
}

}  // namespace bistro
