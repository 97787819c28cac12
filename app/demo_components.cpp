/*
 * Small components for the engine demos, which act on triggers, walking, spinning and timed
 * spawning and print what happens through DemoSay. Spawner copies a crate template on a timer,
 * each copy hops once from its Start and is destroyed on a delay, and the spawner also speeds up
 * and reports on the Spinner it points to. DemoWalker and TriggerReporter work on their own,
 * driven by a nav agent and by collider callbacks.
 */
#include "app/demo_components.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/component_impl.h"
#include "engine/assets/component_registry.h"
#include "engine/math/random.h"
#include "engine/tween/tween.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace bistro::app {

// Stamps the line with game time, padded to six characters: 2.5 prints as "[  2.50 s]".
void DemoSay(const std::string& what) { std::printf("[%6.2f s] %s\n", Time::time, what.c_str()); }

std::string DemoFormat(const Vector3& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

void TriggerReporter::OnTriggerEnter(Collider& other) {
  DemoSay(other.gameObject().name + " enters " + gameObject().name);
}

void TriggerReporter::OnTriggerExit(Collider& other) {
  DemoSay(other.gameObject().name + " leaves " + gameObject().name + " (" + std::to_string(stays) +
          " stay calls so far)");
}

// The target's position is read once, so a target that moves later is not followed. Without an
// agent or a target the walker stays idle.
void DemoWalker::Start() {
  auto* agent = GetComponent<NavMeshAgent>();
  if (agent && target) {
    bool ok = agent->SetDestination(target->transform().position());
    DemoSay(gameObject().name + " heads for " + target->name + " at " + DemoFormat(target->transform().position()) +
            (ok ? "" : " (no path)"));
  }
}

void DemoWalker::Update() {
  auto* agent = GetComponent<NavMeshAgent>();
  // Distance is looked at only once a path is there and no longer pending; arrived then keeps the
  // message from printing again.
  if (!agent || arrived || !agent->hasPath() || agent->pathPending()) return;
  // Sideways means distance from x = 0, so the figure is a detour only for a walk laid out along
  // that line.
  farthestFromStraightLine = std::max(farthestFromStraightLine, std::abs(transform().position().x));
  if (agent->remainingDistance() <= agent->stoppingDistance + 0.05f) {
    arrived = true;
    DemoSay(gameObject().name + " arrived at " + DemoFormat(transform().position()) + " after a detour of " +
            std::to_string(farthestFromStraightLine) + " m sideways");
  }
}

void Spinner::Update() { transform().Rotate({0, degreesPerSecond * Time::deltaTime, 0}); }

// The start height is read once, so the crate lands where it began. Up and down take 0.8 s
// together, well within the 2 s before Spawner's copies are destroyed.
void Crate::Start() {
  Vector3 p = transform().position();
  tween::Sequence hop = tween::NewSequence(gameObject());
  hop.Append(tween::MoveY(transform(), p.y + 1.5f, 0.4f).SetEase(Ease::OutQuad))
      .Append(tween::MoveY(transform(), p.y, 0.4f).SetEase(Ease::OutBounce))
      .AppendCallback([this] { DemoSay(gameObject().name + " landed at " + DemoFormat(transform().position())); });
}

void Crate::OnDestroy() { DemoSay(gameObject().name + " destroyed"); }

// Spawns fall at 0.5 s, 1.5 s, 2.5 s and so on, while the speed-up happens once at 5 s.
void Spawner::Start() {
  InvokeRepeating("Spawn", 0.5f, 1.0f, &Spawner::Spawn);
  Invoke("SpeedUp", 5.0f, &Spawner::SpeedUp);
  StartCoroutine("Report", Report());
}

void Spawner::Spawn() {
  if (!crateTemplate) return;
  Vector3 at = transform().position() + Vector3{Random::Range(-range, range), 0, Random::Range(-range, range)};
  GameObject* copy = world().Instantiate(*crateTemplate, at, math::kIdentity);
  // The counter goes up before it is used, so the first copy is Crate1 and its number matches its
  // name.
  copy->name = "Crate" + std::to_string(++made);
  if (auto* crate = copy->GetComponent<Crate>()) crate->number = made;
  DemoSay("spawned " + copy->name + " at " + DemoFormat(at));
  world().Destroy(copy, 2.0f);
}

void Spawner::SpeedUp() {
  if (!turntable) return;
  turntable->degreesPerSecond *= 2;
  DemoSay("turntable speeds up to " + std::to_string(static_cast<int>(turntable->degreesPerSecond)) + " deg/s");
}

Routine Spawner::Report() {
  for (;;) {
    co_await WaitForSeconds(2.5f);
    // Checked after each wait, since the turntable may have gone meanwhile; the routine then ends
    // for good.
    if (!turntable) co_return;
    // Adding 0.5 before the cast rounds to the nearest degree: 44.6 prints as 45, and 359.7 as
    // 360.
    DemoSay("turntable at " + std::to_string(static_cast<int>(turntable->transform().eulerAngles().y + 0.5f)) +
            " deg; " + std::to_string(world().ObjectCount()) + " objects alive");
  }
}

void RegisterDemoComponents() {
  ComponentRegistry::Global().Add<TriggerReporter>();
  ComponentRegistry::Global().Add<DemoWalker>();
  ComponentRegistry::Global().Add<Spinner>();
  ComponentRegistry::Global().Add<Crate>();
  ComponentRegistry::Global().Add<Spawner>();
}

}  // namespace bistro::app

// The same types as in RegisterDemoComponents, written with their full names because these lines
// stand outside the namespace.
BISTRO_COMPONENT_IMPL(bistro::app::TriggerReporter)
BISTRO_COMPONENT_IMPL(bistro::app::DemoWalker)
BISTRO_COMPONENT_IMPL(bistro::app::Spinner)
BISTRO_COMPONENT_IMPL(bistro::app::Crate)
BISTRO_COMPONENT_IMPL(bistro::app::Spawner)
