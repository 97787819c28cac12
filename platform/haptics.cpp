/*
 * Hands out the haptics set by Use, or a built-in one created at the first Current call.
 */
#include "platform/haptics.h"

#include "platform/rumble_haptics.h"

namespace bistro {
namespace {
Haptics* inUse = nullptr;
}  // namespace

const char* HapticImpactName(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return "light";
    case HapticImpact::Medium: return "medium";
    case HapticImpact::Heavy: return "heavy";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "?";
}

Haptics& Haptics::Current() {
  static RumbleHaptics builtIn;
  return inUse ? *inUse : builtIn;
}

void Haptics::Use(Haptics* haptics) { inUse = haptics; }

}  // namespace bistro
