// Impacts as gamepad rumbles. The window (which owns SDL) installs the sink;
// without a sink, or without a pad, an impact does nothing.
#pragma once

#include "platform/haptics.h"

namespace bistro {

// Plays a rumble on the attached pad: motor strengths 0..1 for `milliseconds`.
// Returns false when no pad is attached (or it cannot rumble).
using RumbleSink = bool (*)(float lowFrequency, float highFrequency, int milliseconds);

struct Rumble {
  float lowFrequency;
  float highFrequency;
  int milliseconds;
};
// The rumble that stands for an impact: stronger and longer from light to heavy.
Rumble RumbleFor(HapticImpact impact);

// nullptr removes the sink. Main thread only, like every haptics call.
void SetRumbleSink(RumbleSink sink);
RumbleSink CurrentRumbleSink();

class RumbleHaptics final : public Haptics {
 public:
  void Impact(HapticImpact impact) override;
};

}  // namespace bistro
