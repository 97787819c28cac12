// The engine demo: a turntable that spins, a crate template copied once a second
// that hops on a tween and is destroyed after two seconds, a delayed call and a
// routine. Every event is printed with its game time.
#include <cstdio>
#include <string>

#include "app/demo.h"
#include "app/demo_components.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/tween/tween.h"

namespace bistro::app {

int RunCoreDemo(const DemoOptions& options) {
  Time::Reset();
  Random::InitState(options.seed);
  World world;

  GameObject* crate = world.CreateTemplate("Crate");
  crate->AddComponent<Crate>();

  GameObject* table = world.CreateGameObject("Turntable");
  Spinner* spinner = table->AddComponent<Spinner>();
  GameObject* director = world.CreateGameObject("Director");
  auto* spawner = director->AddComponent<Spawner>();
  spawner->crateTemplate = crate;
  spawner->turntable = spinner;

  std::printf("core demo: %.1f s of game time at %.4f s per frame, seed %u\n", options.seconds, options.frameStep,
              options.seed);
  const int frames = static_cast<int>(options.seconds / options.frameStep + 0.5f);
  world.RunFrames(frames, options.frameStep);
  std::printf("done after %d frames: %d crates made, %d objects alive, turntable at %.1f deg\n", Time::frameCount,
              spawner->made, world.ObjectCount(), table->transform().eulerAngles().y);
  return 0;
}

}  // namespace bistro::app
