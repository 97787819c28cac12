// A world for the player-upgrade pads: an in-memory store that outlives the
// world (a restart keeps what was saved, as a new restaurant would), a level
// number, and pads built as the level files build them (trigger sphere, price
// display, one UpgradeLevel per step with its badge root).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/text.h"
#include "game/economy/cost_canvas.h"
#include "game/economy/carry_pad.h"
#include "game/economy/main_player_upgradable.h"
#include "game/economy/main_player_upgradable2.h"
#include "game/economy/tips_upgradable.h"
#include "game/economy/upgrade_level.h"
#include "game/levels/level_manager.h"
#include "world_fixture.h"

namespace bistro::testing {

class PlayerPadFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    SetLevelNumber(0);
  }
  void TearDown() override {
    world.reset();
    Prefs::Use(nullptr);
    store.reset();
  }

  static void SetLevelNumber(int n) { Prefs::SetInt(LevelManager::kLevelNumberKey, n); }

  // The next restaurant: the scene goes, the store stays.
  void Restart(int levelNumber) {
    world.reset();
    Time::Reset();
    world = std::make_unique<World>();
    SetLevelNumber(levelNumber);
  }

  // A carry pad named `name` with one step per cost; loaded as the cook loads
  // it, then started.
  template <class Pad>
  Pad* CarryPadOf(const std::string& name, const std::vector<int>& costs, std::vector<int> stacks,
                  std::vector<float> speeds) {
    GameObject* g = world->CreateGameObject(name);
    g->AddComponent<SphereCollider>()->isTrigger = true;
    auto* pad = g->AddComponent<Pad>();
    pad->costCanvas = Canvas(g->transform());
    for (size_t i = 0; i < costs.size(); ++i) {
      GameObject* badge = world->CreateGameObject("Badge" + std::to_string(i), &g->transform());
      auto* step = world->CreateGameObject("Step" + std::to_string(i), &g->transform())->AddComponent<UpgradeLevel>();
      step->cost = costs[i];
      step->root = badge;
      pad->upgradeLevels.emplace_back(step);
    }
    pad->stackUpgrades = std::move(stacks);
    pad->speedUpgrades = std::move(speeds);
    pad->Load();
    RunFrames(1);
    return pad;
  }
  MainPlayerUpgradable* MakeCarry(const std::vector<int>& costs = {0, 10, 20, 30, 40, 50}) {
    return CarryPadOf<MainPlayerUpgradable>("MainPlayerUpgradable", costs, {5, 6, 7, 8, 9, 10},
                                            {4, 4.5f, 5, 5.5f, 6, 6.5f});
  }
  MainPlayerUpgradable2* MakeSpeed(const std::vector<int>& costs = {0, 10, 20, 30, 40, 50}) {
    return CarryPadOf<MainPlayerUpgradable2>("MainPlayerUpgradable2", costs, {5, 5, 6, 6, 7, 7},
                                             {4, 4.5f, 4.5f, 5, 5, 5.5f});
  }

  CostCanvas* Canvas(Transform& parent) {
    GameObject* g = world->CreateGameObject("CostCanvas", &parent);
    auto* canvas = g->AddComponent<CostCanvas>();
    canvas->costText = TextChild(g->transform(), "Cost");
    canvas->levelText = TextChild(g->transform(), "Caption");
    canvas->messageText = TextChild(g->transform(), "Message");
    return canvas;
  }
  ui::Text* TextChild(Transform& parent, const std::string& name) {
    return world->CreateGameObject(name, &parent)->AddComponent<ui::Text>();
  }

  static bool MessageShows(const CostCanvas& canvas, const std::string& s) {
    const ui::Text* m = canvas.messageText.Get();
    return m->gameObject().activeSelf() && m->text == s;
  }
  static bool ColliderOn(const Component& pad) { return pad.GetComponent<Collider>()->enabled(); }
  // The steps whose badges show.
  static std::vector<int> Shown(const CarryPad& pad) {
    std::vector<int> out;
    for (size_t i = 0; i < pad.upgradeLevels.size(); ++i)
      if (pad.upgradeLevels[i]->root->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  std::unique_ptr<PrefsStore> store;
};

}  // namespace bistro::testing
