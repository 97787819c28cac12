// The game's one random generator: a process-wide std::mt19937, seeded with 0
// until InitState says otherwise, so runs repeat unless they ask not to.
//
// Every mapping from raw 32-bit draws to ints and floats is written out here
// rather than left to <random>'s distributions, whose output differs between
// standard libraries: the same seed gives the same game on every platform.
#include "engine/math/random.h"

#include <cmath>
#include <mutex>
#include <random>

namespace bistro {

namespace {

constexpr uint32_t kDefaultSeed = 0;

struct State {
  std::mutex mutex;
  std::mt19937 engine{kDefaultSeed};
};

State& GetState() {
  static State state;
  return state;
}

uint32_t Next() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<uint32_t>(s.engine());
}

// Uniform in [0, n) for 1 <= n, without modulo bias (Lemire's method).
uint32_t Below(uint32_t n) {
  uint64_t m = static_cast<uint64_t>(Next()) * n;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < n) {
    const uint32_t threshold = static_cast<uint32_t>(-n) % n;  // 2^32 mod n
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * n;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

// Uniform in [0, 1], both ends included.
double Unit() { return static_cast<double>(Next()) / 4294967295.0; }

float Signed() { return static_cast<float>(Unit() * 2.0 - 1.0); }  // [-1, 1]

}  // namespace

void Random::InitState(uint32_t seed) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.engine.seed(seed);
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (a < b) {
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);  // 1 .. 2^32-1
    return static_cast<int>(static_cast<int64_t>(a) + Below(span));
  }
  // b < a: a value in (b, a], as Unity gives.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
  return static_cast<int>(static_cast<int64_t>(a) - Below(span));
}

float Random::Range(float a, float b) {
  const float u = static_cast<float>(Unit());
  if (u == 1.0f) return b;
  const float r = a + (b - a) * u;
  // Rounding may step a hair outside; keep the promise that r lies between a and b.
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  return r < lo ? lo : r > hi ? hi : r;
}

float Random::value() { return static_cast<float>(Unit()); }

Vector3 Random::insideUnitSphere() {
  for (;;) {
    const Vector3 v{Signed(), Signed(), Signed()};
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 v{Signed(), Signed(), Signed()};
    const float sq = glm::dot(v, v);
    if (sq <= 1.0f && sq > 1e-4f) return v / std::sqrt(sq);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const Vector2 v{Signed(), Signed()};
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Quaternion Random::rotation() {
  // Shoemake, "Uniform random rotations" (Graphics Gems III).
  constexpr double kTwoPi = 6.28318530717958647692;
  const double u1 = Unit(), u2 = Unit() * kTwoPi, u3 = Unit() * kTwoPi;
  const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
  return math::Normalize(Quaternion(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                                    static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3))));
}

}  // namespace bistro
