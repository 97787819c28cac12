// A small restaurant for the bot, built by hand: piles with trigger volumes,
// cookers, a raw pile, tables that order, coins, a garbage can, unlock and
// upgrade pads, the wallet and the cook.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/customers/table_link.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/economy/unlock_area.h"
#include "game/economy/upgradable.h"
#include "game/economy/upgrade_level.h"
#include "game/items/food.h"
#include "game/items/food_linker.h"
#include "game/items/garbage_can.h"
#include "game/items/item_pool.h"
#include "game/items/main_player.h"
#include "game/items/player.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/truck.h"
#include "world_fixture.h"

namespace bistro::testing {

// A table as the bot reads it: an order map and a pool to hand dishes to.
class FakeTable final : public Component, public ITable {
  BISTRO_COMPONENT(FakeTable)
 public:
  OrderMap orders;
  template <class V>
  void Fields(V&) {}
  OrderMap& GetOrders() override { return orders; }
  void UpdateUI() override {}
  void ReportCoinCollected() override {}
  GameObject* GetGameObject() override { return &gameObject(); }
};

class BotFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    // The bot reads hand-built stand-ins: workers that cannot walk and pads
    // with nothing to show or guard say so when they wake.
    ExpectError("no NavMeshAgent on the same object");
    ExpectError("field costCanvas is not set");
    ExpectError("field unlockedGO is not set");
  }
  void TearDown() override {
    WorldFixture::TearDown();
    Prefs::Use(nullptr);
  }

  // A new world for the next case of a table, or a second run.
  void Fresh() {
    TearDown();
    SetUp();
  }

  // A pile with its pool and a 2.2 m trigger volume, centred at `at`.
  ItemPool* Pile(const std::string& name, const Vector3& at, PoolType type, ItemType items, int max,
                 GameObject* parent = nullptr) {
    GameObject* g = world->CreateGameObject(name, parent ? &parent->transform() : nullptr);
    g->transform().SetPosition(at);
    auto* pile = g->AddComponent<Stack>();
    pile->maxNumItems = max;
    auto* pool = g->AddComponent<ItemPool>();
    pool->poolType = type;
    pool->itemType = items;
    pool->stack = pile;
    auto* volume = g->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2.2f, 2, 2.2f};
    volume->center = {0, 1, 0};
    return pool;
  }

  StackItem* Item(FoodType food, ItemType type) {
    GameObject* g = world->CreateGameObject("Item");
    auto* item = g->AddComponent<StackItem>();
    item->foodType = food;
    item->itemType = type;
    return item;
  }
  void Fill(Stack* pile, FoodType food, ItemType type, int n) {
    for (int i = 0; i < n; ++i) pile->AddItem(Item(food, type));
  }

  // A cooker of `food`: raw pile on its left, cooked pile on its right.
  Cooker* CookerAt(const std::string& name, FoodType food, const Vector3& at, int raw, int cooked = 0) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(at);
    auto* c = g->AddComponent<Cooker>();
    c->rawStack = Pile("RawPile", at + Vector3{-2, 0, 0}, PoolType::Sink, ItemType::Raw, 8, g)->stack;
    c->cookedStack = Pile("CookedPile", at + Vector3{2, 0, 0}, PoolType::Source, ItemType::Cooked, 8, g)->stack;
    c->startPos = &world->CreateGameObject("StartPos", &g->transform())->transform();
    GameObject* tpl = world->CreateGameObject(name + "RawTemplate");
    tpl->AddComponent<StackItem>()->foodType = food;
    tpl->SetActive(false);
    c->rawItemPrefab = tpl;
    GameObject* dish = world->CreateGameObject(name + "CookedTemplate");
    dish->AddComponent<StackItem>()->foodType = food;
    dish->AddComponent<FoodLinker>()->food = Menu(food);
    dish->SetActive(false);
    c->cookedItemPrefab = dish;
    Fill(c->rawStack.Get(), food, ItemType::Raw, raw);
    Fill(c->cookedStack.Get(), food, ItemType::Cooked, cooked);
    return c;
  }

  Food* Menu(FoodType food) {
    GameObject* g = world->CreateGameObject("Menu");
    g->SetActive(false);
    auto* f = g->AddComponent<Food>();
    f->foodType = food;
    return f;
  }

  FakeTable* TableAt(const std::string& name, const Vector3& at) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(at);
    auto* t = g->AddComponent<FakeTable>();
    Pile("Pool", at, PoolType::Sink, ItemType::Cooked, 10, g);
    return t;
  }

  CoinGroup* CoinsAt(const Vector3& at) {
    GameObject* g = world->CreateGameObject(CoinGroup::kObjectName);
    GameObject* c = world->CreateGameObject("Coin", &g->transform());
    c->transform().SetPosition(at);
    c->AddComponent<Coin>();
    return g->AddComponent<CoinGroup>();
  }

  GameObject* BinAt(const Vector3& at) {
    GameObject* g = world->CreateGameObject("GarbageCan");
    g->transform().SetPosition(at);
    auto* volume = g->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2.2f, 2, 2.2f};
    g->AddComponent<GarbageCan>();
    return g;
  }

  // An unlock pad: a 1.2 m trigger sphere at `at` with `amtLeft` coins still to pay.
  UnlockArea* UnlockPadAt(const std::string& name, const Vector3& at, int amtLeft) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(at);
    auto* sphere = g->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 1.2f;
    sphere->center = {0, 0.5f, 0};
    auto* area = g->AddComponent<UnlockArea>();
    area->cost = area->amtLeft = amtLeft;
    return area;
  }

  // An upgrade pad with `levels` levels (each with its own root), at level 0 with `amtLeft` to pay for level 1.
  Upgradable* UpgradePadAt(const std::string& name, const Vector3& at, int levels, int amtLeft) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(at);
    auto* sphere = g->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 1.2f;
    sphere->center = {0, 0.5f, 0};
    auto* pad = g->AddComponent<Upgradable>();
    for (int i = 0; i < levels; ++i) {
      GameObject* lvl = world->CreateGameObject("Level" + std::to_string(i), &g->transform());
      auto* level = lvl->AddComponent<UpgradeLevel>();
      level->cost = amtLeft * i;
      level->root = world->CreateGameObject("Form" + std::to_string(i), &g->transform());
      pad->upgradeLevels.push_back(level);
    }
    pad->amtLeft = amtLeft;
    return pad;
  }

  // The wallet, holding `coins` now and in the save (which its start step reads).
  CoinCount* WalletWith(int coins) {
    Prefs::SetInt(CoinCount::kKey, coins);
    auto* wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
    wallet->SetCount(coins);
    return wallet;
  }

  // The cook's carrier with its hands (capacity `capacity`) at `at`.
  MainPlayer* CookAt(const Vector3& at, int capacity = 5) {
    GameObject* g = world->CreateGameObject("Cook");
    g->transform().SetPosition(at);
    GameObject* hands = world->CreateGameObject("Hands", &g->transform());
    hands_ = hands->AddComponent<Stack>();
    hands_->maxNumItems = capacity;
    auto* carrier = g->AddComponent<Player>();
    carrier->stack = hands_;
    cook_ = g->AddComponent<MainPlayer>();
    return cook_;
  }
  MainPlayer* GetCook() const { return cook_; }
  void Carry(FoodType food, ItemType type, int n) { Fill(hands_, food, type, n); }

  std::unique_ptr<PrefsStore> store;
  Stack* hands_ = nullptr;
  MainPlayer* cook_ = nullptr;
};

}  // namespace bistro::testing
