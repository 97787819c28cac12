// A world with an in-memory store and helpers that build items, piles, pools
// and carriers the way the level files do.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/items/garbage_can.h"
#include "game/items/humanoid_animation_control_link.h"
#include "game/items/item_pool.h"
#include "game/items/main_player_link.h"
#include "game/items/player.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "world_fixture.h"

namespace bistro::testing {

// Marks its object as the main character.
class TestMainPlayer final : public Component, public IMainPlayer {
  BISTRO_COMPONENT(TestMainPlayer)
 public:
  template <class V>
  void Fields(V&) {}
};

// Counts the carry-pose calls.
class PoseRecorder final : public Component, public IHumanoidAnimationControl {
  BISTRO_COMPONENT(PoseRecorder)
 public:
  int holds = 0;
  int stops = 0;
  template <class V>
  void Fields(V&) {}
  void Hold() override { ++holds; }
  void StopUpperBodyAction() override { ++stops; }
};

// Notes the flags each action raised ("ad haptic pickup drop buying") and
// clears them, for tests of the actions alone (Player::Act, without the
// feedback step that would consume them).
struct FeedbackRecorder {
  std::vector<std::string> steps;
  void Note(Player& p) {
    std::string raised;
    for (auto [flag, name] : {std::pair{&p.adTrigger, "ad"}, {&p.hapticTrigger, "haptic"}, {&p.pickupTrigger, "pickup"},
                              {&p.dropTrigger, "drop"}, {&p.buyingTrigger, "buying"}}) {
      if (*flag) raised += raised.empty() ? name : std::string(" ") + name;
      *flag = false;
    }
    steps.push_back(raised);
  }
};

class ItemsFixture : public WorldFixture {
 protected:
  static constexpr float kPhysicsStep = 0.02f;

  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Time::fixedDeltaTime = kPhysicsStep;
  }
  void TearDown() override {
    world.reset();
    Prefs::Use(nullptr);
    store.reset();
  }

  StackItem* Item(ItemType type, FoodType food = FoodType::Burger, const std::string& name = "Item",
                  bool withCollider = false) {
    GameObject* g = world->CreateGameObject(name);
    if (withCollider) g->AddComponent<BoxCollider>()->isTrigger = true;
    auto* item = g->AddComponent<StackItem>();
    item->itemType = type;
    item->foodType = food;
    item->collider = g->GetComponent<Collider>();
    return item;
  }

  // A pile whose base is a child "Base" of a new object.
  template <class S = Stack>
  S* Pile(const std::string& name, int rows = 1, int cols = 1, int high = 5, const Vector3& at = {0, 0, 0}) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(at);
    GameObject* base = world->CreateGameObject("Base", &g->transform());
    auto* s = g->AddComponent<S>();
    s->stackBase = &base->transform();
    s->numRows = rows;
    s->numCols = cols;
    s->numHigh = high;
    s->Awake();  // the grid was set after creation: recompute the capacity as a file load would
    return s;
  }

  // A station volume: a trigger box with a pool over its own pile.
  ItemPool* Pool(const std::string& name, PoolType poolType, ItemType itemType, int capacity = 5) {
    Stack* s = Pile(name + "Pile", 1, 1, capacity);
    GameObject* g = world->CreateGameObject(name);
    g->AddComponent<BoxCollider>()->isTrigger = true;
    auto* pool = g->AddComponent<ItemPool>();
    pool->poolType = poolType;
    pool->itemType = itemType;
    pool->stack = s;
    return pool;
  }
  template <class P>
  P* CustomPool(const std::string& name, PoolType poolType, ItemType itemType, int capacity = 5) {
    Stack* s = Pile(name + "Pile", 1, 1, capacity);
    GameObject* g = world->CreateGameObject(name);
    g->AddComponent<BoxCollider>()->isTrigger = true;
    auto* pool = g->AddComponent<P>();
    pool->poolType = poolType;
    pool->itemType = itemType;
    pool->stack = s;
    return pool;
  }

  GarbageCan* Bin(const Vector3& at = {5, 0, 0}) {
    GameObject* g = world->CreateGameObject("Bin");
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider>()->isTrigger = true;
    return g->AddComponent<GarbageCan>();
  }

  // A carrier with a pile of `capacity`, a pose recorder, started.
  Player* Carrier(int capacity = 5, bool mainPlayer = false) {
    Stack* s = Pile("CarrierPile", 1, 1, capacity);
    GameObject* g = &s->gameObject();
    g->name = "Carrier";
    if (mainPlayer) g->AddComponent<TestMainPlayer>();
    pose = g->AddComponent<PoseRecorder>();
    auto* p = g->AddComponent<Player>();
    p->stack = s;
    p->humanoidAnimationControl = pose;
    RunFrames(1);  // Start
    return p;
  }

  void Fill(Stack* s, ItemType type, int n, FoodType food = FoodType::Burger, const std::string& name = "Item") {
    for (int i = 0; i < n; ++i) s->AddItem(Item(type, food, name));
  }

  // One synthetic physics-step stay call of `carrier` in `volume`; with
  // `recorder` set, the action alone, its raised flags noted there.
  void Stay(Player* carrier, Component* volume, int times = 1) {
    Collider* c = volume->GetComponent<Collider>();
    for (int i = 0; i < times; ++i) {
      if (recorder) {
        carrier->Act(*c);
        recorder->Note(*carrier);
      } else {
        carrier->OnTriggerStay(*c);
      }
    }
  }

  FeedbackRecorder* recorder = nullptr;
  std::unique_ptr<PrefsStore> store;
  PoseRecorder* pose = nullptr;
};

}  // namespace bistro::testing
