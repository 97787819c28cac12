// A world for level tests: an in-memory store, a fake publisher SDK, a
// throw-away asset root and the component types level files name.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_component_list.h"
#include "game/monetization/ab_test_manager.h"
#include "game/register.h"
#include "platform/fake_publisher_sdk.h"
#include "temp_assets.h"
#include "world_fixture.h"

namespace bistro::testing {

class LevelsFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Publisher::Use(&sdk);
    ComponentRegistry& r = ComponentRegistry::Global();
    ui::RegisterUiComponents(r);
    r.Add<BoxCollider>();
    RegisterLevelsComponents(r);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    Publisher::Use(nullptr);
    Prefs::Use(nullptr);
  }

  // A level template "Levels/<name>": a floor to walk on, a name board, a spawn point.
  void WriteLevel(const std::string& name) {
    assets.Write("Levels/" + name, R"({ "name": ")" + name + R"(",
      "components": [ { "type": "Level", "levelText": "Board/Canvas/Text", "playerSpawnPos": "Spawn" } ],
      "children": [
        { "name": "Floor", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [12, 1, 12], "navStatic": true } ] },
        { "name": "Spawn", "position": [1, 0, 2] },
        { "name": "Board", "children": [ { "name": "Canvas",
            "components": [ { "type": "Canvas", "renderMode": "WorldSpace" }, { "type": "RectTransform" } ],
            "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] } ] })");
  }

  std::unique_ptr<PrefsStore> store;
  FakePublisherSdk sdk;
  TempAssets assets;
};

}  // namespace bistro::testing
