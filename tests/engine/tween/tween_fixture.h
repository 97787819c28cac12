// A world stepped in frames of 0.1 s, with the game-wide easing reset.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "support/world_fixture.h"

namespace bistro::testing {

class TweenTest : public WorldFixture {
 protected:
  static constexpr float kFrame = 0.1f;

  Transform& Make(const std::string& name, const Vector3& position = {0, 0, 0}, Transform* parent = nullptr) {
    GameObject* go = world->CreateGameObject(name, parent);
    // Written in world space, so under a parent the argument is not an offset from it.
    go->transform().SetPosition(position);
    return go->transform();
  }
  void Frames(int n) { RunFrames(n, kFrame); }
};

}  // namespace bistro::testing
