// Frame and game time. The world's loop writes these; everything reads them.
// deltaTime and time follow the time scale; the unscaled and real times do not.
// Inside FixedUpdate, deltaTime is the physics step and time the physics time.
#pragma once

#include "engine/core/static_state.h"

namespace bistro {

struct Time {
  static inline float deltaTime = 0;           // scaled frame time
  static inline float unscaledDeltaTime = 0;
  static inline float fixedDeltaTime = 0.02f;  // physics step
  static inline float timeScale = 1;
  static inline float time = 0;                // game time (scaled), start of this frame
  static inline float unscaledTime = 0;
  static inline float fixedTime = 0;
  static inline float realtimeSinceStartup = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest game step of one frame
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;

  // The same clocks in double precision: timers compare against these.
  static inline double timeAsDouble = 0;
  static inline double unscaledTimeAsDouble = 0;
  static inline double realtimeAsDouble = 0;

  static void Reset();
  // Back to the start at a world's teardown; game time runs on across scene loads.
  static inline const bool staticReset_ = StaticState::Register("Time", StaticState::Scope::World, &Time::Reset);
};

inline void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  fixedDeltaTime = 0.02f;
  timeScale = 1;
  time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
  maximumDeltaTime = 1.0f / 3.0f;
  frameCount = 0;
  inFixedTimeStep = false;
  timeAsDouble = unscaledTimeAsDouble = realtimeAsDouble = 0;
}

}  // namespace bistro
