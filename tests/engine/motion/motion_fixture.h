// A world with a 0.02 s physics step (one step per Step(0.02f) frame), a box
// floor whose top is y = 0, and a walking character made the way the game
// makes one: capsule collider, dynamic body, walker, and a fixed input.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/motion/character_input.h"
#include "engine/motion/walker_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace bistro::testing {

// An input source that reads whatever the test sets.
class FixedInput : public Component, public ICharacterInput {
  BISTRO_COMPONENT(FixedInput)
 public:
  float horizontal = 0;
  float vertical = 0;
  bool jump = false;
  template <class V>
  void Fields(V& v) {
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("jump", jump);
  }
  float GetHorizontalMovementInput() const override { return horizontal; }
  float GetVerticalMovementInput() const override { return vertical; }
  bool IsJumpKeyPressed() const override { return jump; }
};

class MotionFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  static constexpr float kRadius = 0.4f;

  void SetUp() override {
    Time::Reset();
    world = std::make_unique<World>();
  }
  void TearDown() override { world.reset(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step(kStep);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

  GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(center);
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }
  // 40 x 40 floor, top at y = 0, centred on the origin.
  GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

  struct Walker {
    GameObject* go;
    Rigidbody* body;
    FixedInput* input;
    WalkerController* walker;
  };
  Walker Character(const Vector3& feet, float speed = 5, bool kinematic = false) {
    GameObject* g = world->CreateGameObject("Cook");
    g->transform().SetPosition(feet);
    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->radius = kRadius;
    capsule->height = 2;
    capsule->center = {0, 1, 0};
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    auto* in = g->AddComponent<FixedInput>();
    auto* w = g->AddComponent<WalkerController>();
    w->movementSpeed = speed;
    return {g, rb, in, w};
  }
  static Vector3 Pos(const Walker& w) { return w.go->transform().position(); }

  std::unique_ptr<World> world;
};

}  // namespace bistro::testing
