// The world demo: a scene file with a floor, walls, trigger volumes, a cook who
// walks around a divider to the door, and coins that drop into a tray. Prints
// the trigger events and the arrival.
#include <cstdio>
#include <string>

#include "app/demo.h"
#include "app/demo_components.h"
#include "engine/engine_components.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace bistro::app {

int RunWorldDemo(const DemoOptions& options) {
  Time::Reset();
  Random::InitState(options.seed);
  RegisterEngineComponents(ComponentRegistry::Global());
  RegisterDemoComponents();
  World world;

  if (!SceneManager::Get().LoadNow("DemoScene")) return 2;
  GameObject* level = world.Find("Level");
  if (!level || !world.GetSystem<NavMesh>().Bake(*level, "DemoScene")) return 2;
  std::printf("world demo: scene DemoScene, %d objects, navigation mesh of %d polygons\n", world.ObjectCount(),
              world.GetSystem<NavMesh>().polygonCount());

  const int frames = static_cast<int>(options.seconds / options.frameStep + 0.5f);
  world.RunFrames(frames, options.frameStep);
  for (const char* coin : {"CoinA", "CoinB", "CoinC"})
    if (GameObject* c = world.Find(coin)) DemoSay(std::string(coin) + " rests at " + DemoFormat(c->transform().position()));
  auto* walker = world.Find("Cook")->GetComponent<DemoWalker>();
  std::printf("done after %d frames: the cook %s\n", Time::frameCount, walker->arrived ? "arrived" : "did not arrive");
  return walker->arrived ? 0 : 1;
}

}  // namespace bistro::app
