// A template or level file from a modder: loaded through the asset folder as
// the game loads one, then copied into a world that runs a few frames, so that
// the components wake and start with whatever the file gave them. The contract:
// a refusal with a message or a working copy, never a crash or a hang.
#include <cstddef>
#include <cstdint>

#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "fuzz/fuzz_support.h"

using namespace bistro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  static const bool rooted = [] {
    AssetRoots::AddExtra(fuzz::Scratch());
    return true;
  }();
  (void)rooted;
  fuzz::WriteFile(fuzz::Scratch() + "/Fuzz/Input.json", data, size);
  World world;  // a new world has an empty asset cache: the file is read again
  if (auto settings = AssetRoots::Resolve("data/physics")) world.GetSystem<PhysicsWorld>().LoadSettings(*settings);
  if (GameObject* tpl = Resources::Load("Fuzz/Input")) {
    world.Instantiate(*tpl);
    world.RunFrames(3, 1.0f / 30.0f);
  }
  return 0;
}
