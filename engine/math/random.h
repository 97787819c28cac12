// The game's one random generator. Seed it with InitState for repeatable runs;
// until then it is seeded with 0, so every run starts with the same numbers.
// A seed gives the same numbers with any standard library (std::mt19937 and our
// own mapping of its draws).
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace bistro {

class Random {
 public:
  static void InitState(uint32_t seed);
  // An int from a up to but excluding b; a when a == b (and when b < a, a value in (b, a]).
  static int Range(int a, int b);
  // A float between a and b; either end may come out.
  static float Range(float a, float b);
  static float value();  // [0, 1], both ends included
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static Quaternion rotation();  // uniformly distributed
};

}  // namespace bistro
