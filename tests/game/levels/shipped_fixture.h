// A world with the real assets/ folder only, every component type and the
// shipped layer names: for tests of the scenes and levels as shipped.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/asset_roots.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/engine_components.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/economy/unlock_area.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "levels_fixture.h"

namespace bistro::testing {

struct ShippedLevel {
  const char* name;
  int number;  // its place in the restaurant scene's lists
  size_t bays, cookers, drinkMachines, tables;
  // The level's row of unlock pads, in the order they are armed. Table1Pad is
  // armed from the start beside the first; every unlock arms the next.
  std::vector<std::string> row;
};

inline const std::vector<ShippedLevel>& ShippedLevels() {
  static const std::vector<ShippedLevel> levels{
      {"Level1", 0, 1, 2, 1, 4,
       {"BurgerCookerPad", "Table2Pad", "SlushieMachinePad", "FriesCookerPad", "Table3Pad", "UnloaderPad",
        "Table4Pad", "WaiterPad"}},
      {"Level2", 1, 2, 3, 2, 5,
       {"BurgerCookerPad", "Table2Pad", "SlushieMachinePad", "FriesCookerPad", "Table3Pad", "Truck2Pad",
        "PizzaCookerPad", "Table4Pad", "CoffeeCupMachinePad", "UnloaderPad", "Table5Pad", "WaiterPad"}},
      {"Level3", 2, 2, 3, 1, 6,
       {"PizzaCookerPad", "Table2Pad", "CoffeeCupMachinePad", "HotdogCookerPad", "Table3Pad", "Truck2Pad",
        "UnloaderPad", "Table4Pad", "DonutCookerPad", "Table5Pad", "WaiterPad", "Table6Pad"}},
  };
  return levels;
}

// A point put down on the floor (y = 0).
inline Vector3 Flat(const Vector3& p) { return {p.x, 0, p.z}; }

// A box's footprint on the floor, in world x and z.
struct Footprint {
  float x0, x1, z0, z1;
  float DistanceTo(const Vector3& p) const {
    return std::hypot(std::max({x0 - p.x, 0.0f, p.x - x1}), std::max({z0 - p.z, 0.0f, p.z - z1}));
  }
};
inline Footprint FootprintOf(const BoxCollider& box) {
  Footprint f{1e9f, -1e9f, 1e9f, -1e9f};
  const Transform& t = box.transform();
  for (float sx : {-0.5f, 0.5f})
    for (float sz : {-0.5f, 0.5f}) {
      const Vector3 corner = t.TransformPoint(box.center + Vector3{box.size.x * sx, 0, box.size.z * sz});
      f = {std::min(f.x0, corner.x), std::max(f.x1, corner.x), std::min(f.z0, corner.z), std::max(f.z1, corner.z)};
    }
  return f;
}

class ShippedFixture : public LevelsFixture {
 protected:
  // After an unlock or an upgrade: what appears pops in with a scale tween, and the floor follows it.
  static constexpr float kSettleSeconds = UnlockArea::kScaleInDuration + 0.5f;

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
  // The restaurant scene on level `number`, as a fresh install opens it.
  Level* OpenRestaurant(int number) {
    Prefs::SetInt(LevelManager::kLevelNumberKey, number);
    LoadScene("SampleScene");
    RunFrames(3);  // the starting coins are decided on the third frame
    return Level::CurrentLevel.Get();
  }
  // A new empty store, as for a first start.
  void FreshInstall() {
    auto fresh = PrefsStore::OpenMemory();
    Prefs::Use(fresh.get());
    store = std::move(fresh);
  }
  UnlockArea* Pad(const std::string& name) const {
    for (UnlockArea* pad : world->FindObjectsOfType<UnlockArea>(true))
      if (pad->gameObject().name == name) return pad;
    return nullptr;
  }
  // Pays what the pad still asks, as a cook pouring coins does; false when it is not there or refuses.
  bool Unlock(const std::string& name) {
    UnlockArea* pad = Pad(name);
    if (!pad || !pad->AddCoins(pad->GetAmountLeft(), true)) return false;
    RunSeconds(kSettleSeconds);
    return true;
  }
};

}  // namespace bistro::testing
