// Haptics: the device's impact vibrations, light, medium and heavy.
//
// Haptics::Current() is the service in use: one set with Use(), otherwise the
// built-in rumble haptics (rumble_haptics.h): a gamepad rumble when the window
// has installed a rumble sink and a pad is attached, nothing otherwise.
// The caller of Use() keeps ownership and calls Use(nullptr) before destroying it.
#pragma once

namespace bistro {

enum class HapticImpact { Light, Medium, Heavy };

const char* HapticImpactName(HapticImpact impact);  // "light", "medium", "heavy"

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Impact(HapticImpact impact) = 0;

  static Haptics& Current();
  static void Use(Haptics* haptics);  // nullptr: back to the built-in rumble haptics
};

class NullHaptics final : public Haptics {
 public:
  void Impact(HapticImpact) override {}
};

}  // namespace bistro
