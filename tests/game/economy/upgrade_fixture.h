// A world for upgrade pads: an in-memory store that outlives the world (a
// restart keeps what was saved), a level number, and pads built the way the
// pad template builds them (trigger sphere, price display with its texts,
// one UpgradeLevel child per level, each with its own form root).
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
#include "game/economy/upgradable.h"
#include "game/economy/upgrade_level.h"
#include "game/levels/level_manager.h"
#include "game/services/global.h"
#include "world_fixture.h"

namespace bistro::testing {

class UpgradeFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    SetLevelNumber(3);
    Global::ResetGameUpgradeOrUnlockTimes();
  }
  void TearDown() override {
    world.reset();
    Global::ResetGameUpgradeOrUnlockTimes();
    Prefs::Use(nullptr);
    store.reset();
  }

  static void SetLevelNumber(int n) { Prefs::SetInt(LevelManager::kLevelNumberKey, n); }

  // Quit and start again: the scene goes, the store stays.
  void Restart() {
    world.reset();
    Time::Reset();
    world = std::make_unique<World>();
  }

  // A pad named `name` with one level per entry of `costs`; level i's form is
  // the child "Form<i>" of the pad. Not started yet.
  Upgradable* Pad(const std::string& name, const std::vector<int>& costs, Transform* parent = nullptr) {
    GameObject* g = world->CreateGameObject(name, parent);
    auto* sphere = g->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    auto* pad = g->AddComponent<Upgradable>();
    pad->costCanvas = Canvas(g->transform());
    for (size_t i = 0; i < costs.size(); ++i) {
      GameObject* form = world->CreateGameObject("Form" + std::to_string(i), &g->transform());
      GameObject* step = world->CreateGameObject("Level" + std::to_string(i), &g->transform());
      auto* lvl = step->AddComponent<UpgradeLevel>();
      lvl->cost = costs[i];
      lvl->root = form;
      pad->upgradeLevels.emplace_back(lvl);
    }
    return pad;
  }
  static std::vector<int> Costs(int n, int each = 50) { return std::vector<int>(static_cast<size_t>(n), each); }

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

  static GameObject* Form(const Upgradable& pad, int i) {
    return pad.upgradeLevels[static_cast<size_t>(i)]->root.Get();
  }
  // The indices of the forms that show.
  static std::vector<int> Shown(const Upgradable& pad) {
    std::vector<int> out;
    for (size_t i = 0; i < pad.upgradeLevels.size(); ++i)
      if (pad.upgradeLevels[i]->root->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  static std::string CostShown(const Upgradable& pad) { return pad.costCanvas->costText->text; }
  static bool MessageShows(const Upgradable& pad, const std::string& s) {
    const ui::Text* m = pad.costCanvas->messageText.Get();
    return m->gameObject().activeSelf() && m->text == s;
  }
  static bool ColliderOn(const Upgradable& pad) { return pad.GetComponent<Collider>()->enabled(); }
  // Pays the next level in full, as a finished pour does.
  static bool PayNext(Upgradable& pad) { return pad.AddCoins(pad.GetAmountLeft(), true); }

  std::unique_ptr<PrefsStore> store;
};

}  // namespace bistro::testing
