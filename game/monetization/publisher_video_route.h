// The publisher SDK's rewarded videos are the distribution bridge's in this
// edition: InstallPublisherVideoRoute() points the SDK's route at SDKManager's
// static operations (its readiness check without tips, and its video with the
// rewarded type as placement id). A video that is not ready ends at once,
// unearned.
#pragma once

namespace bistro {

void InstallPublisherVideoRoute();

}  // namespace bistro
