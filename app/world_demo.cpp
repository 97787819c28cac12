// The world demo: a scene file with a floor, walls, trigger volumes, a cook who
// walks around a divider to the door, and coins that drop into a tray. Prints
// the trigger events and the arrival.
#include <cstdio>
#include <string>

#include "app/demo.h"
#include "app/engine_components.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace bistro::app {
namespace {

void Say(const std::string& what) { std::printf("[%6.2f s] %s\n", Time::time, what.c_str()); }

std::string Fmt(const Vector3& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

struct TriggerReporter : Component {
  BISTRO_COMPONENT(TriggerReporter)
  template <class V>
  void Fields(V&) {}
  int stays = 0;
  void OnTriggerEnter(Collider& other) override { Say(other.gameObject().name + " enters " + gameObject().name); }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override {
    Say(other.gameObject().name + " leaves " + gameObject().name + " (" + std::to_string(stays) + " stay calls so far)");
  }
};

struct DemoWalker : Component {
  BISTRO_COMPONENT(DemoWalker)
  Ref<GameObject> target;
  template <class V>
  void Fields(V& v) {
    v("target", target);
  }
  bool arrived = false;
  float farthestFromStraightLine = 0;
  void Start() override {
    auto* agent = GetComponent<NavMeshAgent>();
    if (agent && target) {
      bool ok = agent->SetDestination(target->transform().position());
      Say(gameObject().name + " heads for " + target->name + " at " + Fmt(target->transform().position()) +
          (ok ? "" : " (no path)"));
    }
  }
  void Update() override {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent || arrived || !agent->hasPath() || agent->pathPending()) return;
    farthestFromStraightLine = std::max(farthestFromStraightLine, std::abs(transform().position().x));
    if (agent->remainingDistance() <= agent->stoppingDistance + 0.05f) {
      arrived = true;
      Say(gameObject().name + " arrived at " + Fmt(transform().position()) + " after a detour of " +
          std::to_string(farthestFromStraightLine) + " m sideways");
    }
  }
};

}  // namespace

int RunWorldDemo(const DemoOptions& options) {
  Time::Reset();
  Random::InitState(options.seed);
  RegisterEngineComponents();
  ComponentRegistry::Global().Add<TriggerReporter>();
  ComponentRegistry::Global().Add<DemoWalker>();
  World world;

  if (!SceneManager::Get().LoadNow("DemoScene")) return 2;
  GameObject* level = world.Find("Level");
  if (!level || !world.GetSystem<NavMesh>().Bake(*level, "DemoScene")) return 2;
  std::printf("world demo: scene DemoScene, %d objects, navigation mesh of %d polygons\n", world.ObjectCount(),
              world.GetSystem<NavMesh>().polygonCount());

  const int frames = static_cast<int>(options.seconds / options.frameStep + 0.5f);
  world.RunFrames(frames, options.frameStep);
  for (const char* coin : {"CoinA", "CoinB", "CoinC"})
    if (GameObject* c = world.Find(coin)) Say(std::string(coin) + " rests at " + Fmt(c->transform().position()));
  auto* walker = world.Find("Cook")->GetComponent<DemoWalker>();
  std::printf("done after %d frames: the cook %s\n", Time::frameCount, walker->arrived ? "arrived" : "did not arrive");
  return walker->arrived ? 0 : 1;
}

}  // namespace bistro::app
