/*
 * Turns the frame loop's Input phase into one InputFeed::BeginFrame call.
 */
#include "engine/input/input_sampler.h"

#include "engine/input/input_feed.h"

namespace bistro {

void InputSampler::OnPhase(FramePhase phase, World&) {
  if (phase == FramePhase::Input) InputFeed::BeginFrame();
}

}  // namespace bistro
