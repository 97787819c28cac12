// A fresh world with a fixed frame step, a seed and a clean clock.
//
// An engine error line fails the test unless the test declared it with
// ExpectError(part of its text) or recorded it in a LogCapture of its own
// (a capture takes the lines while it is the newest one alive).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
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
    unexpectedErrors_ = std::make_unique<LogCapture>();
    world = std::make_unique<World>();
  }
  void TearDown() override {
    world.reset();
    CheckErrorLines();
  }
  // Also for subclasses whose TearDown does not call this one's.
  ~WorldFixture() override {
    world.reset();
    CheckErrorLines();
  }

  // Declares that an engine error line containing `part` is part of the test.
  void ExpectError(const std::string& part) { expectedErrors_.push_back(part); }
  // Fails the test for every error line logged since SetUp that no ExpectError names.
  void CheckErrorLines() {
    if (!unexpectedErrors_) return;
    for (const LogCapture::Line& line : unexpectedErrors_->lines()) {
      if (line.level != LogLevel::Error) continue;
      bool declared = false;
      for (const std::string& part : expectedErrors_) declared |= line.text.find(part) != std::string::npos;
      if (!declared) ADD_FAILURE() << "engine error the test did not expect: " << line.text;
    }
    unexpectedErrors_.reset();
  }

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

 private:
  std::unique_ptr<LogCapture> unexpectedErrors_;
  std::vector<std::string> expectedErrors_;
};

}  // namespace bistro::testing
