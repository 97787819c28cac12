// The publisher SDK's rewarded videos are the distribution bridge's in this
// edition: InstallPublisherVideoRoute() points the SDK's route at the bridge
// (its readiness check without tips, and its video with the rewarded type as
// placement id). With no bridge live no video is ready and a show ends at
// once, unearned.
#pragma once

namespace bistro {

void InstallPublisherVideoRoute();

}  // namespace bistro
