// A world with a file-backed store that can be closed and reopened (a game
// restart), the shipped station templates and a level number.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/ui_component_list.h"
#include "game/items/item_pool.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/register_kitchen.h"
#include "game/levels/level_manager.h"
#include "game/register.h"
#include "world_fixture.h"

namespace bistro::testing {

// Gives each kitchen test a world, a preferences store backed by a file and the component types
// its templates need. Restart commits the store and rebuilds both world and store, so what a test
// reads afterwards has come from the file. Pointers into the old world are dead by then, and
// stations must be spawned again.
class KitchenFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Parameterised test names contain a slash, which would read as a directory in the path.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
      if (c == '/') c = '_';
    path = ::testing::TempDir() + "kitchen_" + test + ".sqlite3";
    std::filesystem::remove(path);
    OpenStore();
    // Needs the open store. Level 3 is what puts LVL3 at the front of the stations' keys.
    Prefs::SetInt(LevelManager::kLevelNumberKey, 3);
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterItemsComponents(r);
    RegisterKitchenComponents(r);
    ui::RegisterUiComponents(r);
    r.Add<MeshRenderer>();
    r.Add<BoxCollider>();
  }
  void TearDown() override {
    // The world goes first, while Prefs still has a store; Prefs then lets go of the pointer
    // before the store is destroyed.
    world.reset();
    Prefs::Use(nullptr);
    store.reset();
    std::filesystem::remove(path);
  }

  void OpenStore() {
    store = PrefsStore::OpenFile(path);
    Prefs::Use(store.get());
  }
  // Quit and start again: the scene goes, the committed store is read back.
  void Restart() {
    Prefs::Commit();
    world.reset();
    Prefs::Use(nullptr);
    store.reset();
    OpenStore();
    // The clock starts from 0 again, as in a new run.
    Time::Reset();
    world = std::make_unique<World>();
  }

  template <class T>
  T* Spawn(const std::string& name) {
    GameObject* tpl = Resources::Load(name);
    EXPECT_NE(tpl, nullptr) << name << ": "
                            << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    if (!tpl) return nullptr;
    GameObject* g = world->Instantiate(*tpl);
    // Looks on the template's root object only.
    return g->GetComponent<T>();
  }

  StackItem* Item(const std::string& name) {
    GameObject* tpl = Resources::Load(name);
    EXPECT_NE(tpl, nullptr) << name;
    return tpl ? world->Instantiate(*tpl)->GetComponent<StackItem>() : nullptr;
  }

  std::string path;
  std::unique_ptr<PrefsStore> store;
};

}  // namespace bistro::testing
