/*
 * Turns an impact into a fixed rumble for the one sink that all RumbleHaptics objects share.
 */
#include "platform/rumble_haptics.h"

namespace bistro {
namespace {
RumbleSink sink = nullptr;
}  // namespace

Rumble RumbleFor(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return {0.15f, 0.35f, 40};
    case HapticImpact::Medium: return {0.4f, 0.6f, 70};
    case HapticImpact::Heavy: return {0.9f, 1.0f, 110};
  }
  // Reached only by a value outside the three cases; Impact still passes this zero rumble to the
  // sink.
  return {0, 0, 0};
}

void SetRumbleSink(RumbleSink s) { sink = s; }
RumbleSink CurrentRumbleSink() { return sink; }

void RumbleHaptics::Impact(HapticImpact impact) {
  if (!sink) return;
  Rumble r = RumbleFor(impact);
  sink(r.lowFrequency, r.highFrequency, r.milliseconds);  // false: no pad, and nothing to do
}

}  // namespace bistro
