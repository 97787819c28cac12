// A world with the real assets/ folder only, every component type and the
// shipped layer names: for tests of the scenes and levels as shipped.
#pragma once

#include <string>

#include "engine/assets/asset_roots.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/engine_components.h"
#include "engine/physics/physics_world.h"
#include "levels_fixture.h"

namespace bistro::testing {

class ShippedFixture : public LevelsFixture {
 protected:
  void SetUp() override {
    LevelsFixture::SetUp();
    AssetRoots::ClearExtra();  // the real assets/ folder only
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterGameComponents(r);
    // The layer names that templates use come with the physics settings.
    if (auto settings = AssetRoots::Resolve("data/physics")) world->GetSystem<PhysicsWorld>().LoadSettings(*settings);
  }
  // Loads a scene now; every error line of the load fails the test.
  void LoadScene(const std::string& name) {
    LogCapture log;
    EXPECT_TRUE(SceneManager::Get().LoadNow(name)) << name;
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << name << ": " << line.text;
  }
};

}  // namespace bistro::testing
