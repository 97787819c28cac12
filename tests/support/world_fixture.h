// A fresh world with a fixed frame step, a seed and a clean clock.
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"

namespace bistro::testing {

class WorldFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 30.0f;

  void SetUp() override {
    Time::Reset();
    Random::InitState(1234);
    world = std::make_unique<World>();
  }
  void TearDown() override { world.reset(); }

  void RunFrames(int n, float step = kStep) { world->RunFrames(n, step); }
  void RunSeconds(float seconds, float step = kStep) {
    int frames = static_cast<int>(seconds / step + 0.5f);
    RunFrames(frames, step);
  }
  // Steps until `done` holds; false if `maxSeconds` of game time pass first.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds, float step = kStep) {
    for (float t = 0; t <= maxSeconds; t += step) {
      if (done()) return true;
      world->Step(step);
    }
    return done();
  }

  std::unique_ptr<World> world;
};

}  // namespace bistro::testing
