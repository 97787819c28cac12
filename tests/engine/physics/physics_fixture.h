// A fresh world with a 0.02 s physics step (one step per Step(0.02f) frame),
// helpers that build collider objects, and a component that writes down the
// trigger calls it gets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bistro::testing {

// Notes "label:Enter:OtherObject" for every trigger call into a shared list.
class TriggerLog : public Component {
  BISTRO_COMPONENT(TriggerLog)
 public:
  std::string label;
  std::vector<std::string>* out = nullptr;  // test hook, not a field
  // Runs after the Enter note is stored, so whatever the callback sets off is listed behind it.
  std::function<void(TriggerLog&, Collider&)> onEnter;

  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  void OnTriggerEnter(Collider& other) override {
    Note("Enter", other);
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }
  // With no list set the note is dropped, but onEnter still runs.
  void Note(const char* what, Collider& other) {
    if (out) out->push_back(label + ":" + what + ":" + other.gameObject().name);
  }
};

// Moves its object by `step` in every FixedUpdate.
class Mover : public Component {
  BISTRO_COMPONENT(Mover)
 public:
  Vector3 step{0, 0, 0};
  template <class V>
  void Fields(V& v) {
    v("step", step);
  }
  void FixedUpdate() override { transform().Translate(step); }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  // Equal to the physics step, so Steps(n) advances exactly n physics steps while timeScale is 1.
  static constexpr float kStep = 0.02f;

  // Time is static state shared by the tests of one process, so it is reset before the world is
  // built.
  void SetUp() override {
    Time::Reset();
    world = std::make_unique<World>();
  }
  // The world has to go first: members die in reverse order, so without this the call list would
  // be destroyed while listeners in the world still point to it.
  void TearDown() override { world.reset(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step(kStep);
  }
  // Also works on a fresh world, where FindSystem would still return null.
  PhysicsWorld& physics() { return world->GetSystem<PhysicsWorld>(); }

  GameObject* Object(const std::string& name, const Vector3& position) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(position);
    return g;
  }
  // The size is assigned after the component is attached, so it must be picked up later, by the
  // next step or query.
  BoxCollider* AddBox(GameObject* g, const Vector3& size, bool trigger = false) {
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  SphereCollider* AddSphere(GameObject* g, float radius, bool trigger = false) {
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return s;
  }
  Rigidbody* AddBody(GameObject* g, bool kinematic, bool gravity = true) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  // All listeners write to the same list, which therefore also records the order of calls between
  // objects.
  TriggerLog* Listen(GameObject* g, const std::string& label) {
    auto* l = g->AddComponent<TriggerLog>();
    l->label = label;
    l->out = &calls;
    return l;
  }
  // Counts exact matches of the whole "label:What:Object" text; "a:Enter:Coin" does not count
  // "a:Enter:Coin2".
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& c : calls) n += c == text;
    return n;
  }

  std::unique_ptr<World> world;
  std::vector<std::string> calls;
};

}  // namespace bistro::testing
