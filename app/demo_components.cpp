#include "app/demo_components.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/component_registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace bistro::app {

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
  if (!agent || arrived || !agent->hasPath() || agent->pathPending()) return;
  farthestFromStraightLine = std::max(farthestFromStraightLine, std::abs(transform().position().x));
  if (agent->remainingDistance() <= agent->stoppingDistance + 0.05f) {
    arrived = true;
    DemoSay(gameObject().name + " arrived at " + DemoFormat(transform().position()) + " after a detour of " +
            std::to_string(farthestFromStraightLine) + " m sideways");
  }
}

void RegisterDemoComponents() {
  ComponentRegistry::Global().Add<TriggerReporter>();
  ComponentRegistry::Global().Add<DemoWalker>();
}

}  // namespace bistro::app
