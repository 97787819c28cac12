// The bot plays a tiny level through the stick alone: a crate of raw burgers,
// the shipped burger cooker and the shipped cook on a floor, baked for walking;
// or a fresh level with nothing but the shipped pads and the starting coins.
#include <gtest/gtest.h>

#include <functional>

#include "app/bot/bot.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/engine_components.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_sampler.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "game/items/mobile_input.h"
#include "game/register.h"
#include "bot_fixture.h"

namespace bistro::testing {
namespace {

class BotPlayTest : public BotFixture {
 protected:
  void SetUp() override {
    BotFixture::SetUp();
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    world->GetSystem<InputSampler>();
    if (auto settings = AssetRoots::Resolve("data/physics")) world->GetSystem<PhysicsWorld>().LoadSettings(*settings);
  }

  GameObject* Spawn(const std::string& name, const Vector3& at, GameObject* parent) {
    GameObject* tpl = Resources::Load(name);
    EXPECT_NE(tpl, nullptr) << name;
    if (!tpl) return nullptr;
    GameObject* g = world->Instantiate(*tpl, at, math::kIdentity);
    if (parent) g->transform().SetParent(&parent->transform(), true);
    return g;
  }

  // The level object with a walkable floor of 24 x 24.
  void MakeFloor() {
    level = world->CreateGameObject("Level");
    GameObject* floor = world->CreateGameObject("Floor", &level->transform());
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* ground = floor->AddComponent<BoxCollider>();
    ground->size = {24, 1, 24};
    ground->navStatic = true;
  }
  // The shipped cook at `at`, then the level baked for walking under `name`. False on a failure.
  bool AddCookAndBake(const Vector3& at, const char* name) {
    GameObject* cook = Spawn("Characters/Cook", at, nullptr);
    if (!cook) return false;
    cookStart = cook->transform().position();
    cookMp = cook->GetComponent<MainPlayer>();
    NavMesh& nav = world->GetSystem<NavMesh>();
    if (!nav.Bake(*level, name)) {
      ADD_FAILURE() << nav.lastError();
      return false;
    }
    return true;
  }

  // The level: floor, cooker, crate of `raw` burgers; then the cook. False when a template is missing.
  bool Build(int raw) {
    MakeFloor();
    GameObject* cookerGo = Spawn("Stations/BurgerCooker", {5, 0, 4}, level);
    if (!cookerGo) return false;
    cooker = cookerGo->GetComponent<Cooker>();
    crate = Pile("Crate", {-5, 0, -4}, PoolType::Source, ItemType::Raw, 10, level);
    GameObject* tray = world->CreateGameObject("Tray", &crate->transform());
    tray->transform().SetLocalPosition({0, 0.4f, 0});
    auto* trayBox = tray->AddComponent<BoxCollider>();
    trayBox->size = {1.5f, 0.8f, 1.5f};
    trayBox->navStatic = true;
    GameObject* rawTpl = Resources::Load("Items/BurgerRaw");
    if (!rawTpl) return false;
    for (int i = 0; i < raw; ++i)
      crate->stack->AddItem(world->Instantiate(*rawTpl, crate->transform().position(), math::kIdentity)
                                ->GetComponent<StackItem>());
    return AddCookAndBake({-2, 0, 6}, "BotPlay");
  }

  // Raw burgers the cooker has taken: on its raw pile, on the belt, or already cooked.
  int CookerTook() const {
    return cooker->rawStack->Count() + static_cast<int>(cooker->movingItems.size()) + cooker->cookedStack->Count();
  }

  // Plays until the cooker has taken `n` or `seconds` pass.
  bool PlayUntilCookerTook(app::Bot& bot, int n, float seconds) {
    for (float t = 0; t < seconds; t += kStep) {
      if (CookerTook() >= n) return true;
      bot.Tick(*world, kStep);
      if (math::Magnitude(Vector3{bot.stick().x, 0, bot.stick().y}) > 0) ++pushedFrames;
      world->Step(kStep);
    }
    return CookerTook() >= n;
  }

  GameObject* level = nullptr;
  Cooker* cooker = nullptr;
  ItemPool* crate = nullptr;
  MainPlayer* cookMp = nullptr;
  Vector3 cookStart{0, 0, 0};
  int pushedFrames = 0;
};

TEST_F(BotPlayTest, TheCookCarriesRawFoodFromTheCrateToTheCookerThroughTheStick) {
  ASSERT_TRUE(Build(4));
  app::Bot bot;
  ASSERT_TRUE(PlayUntilCookerTook(bot, 4, 60)) << "the cooker took " << CookerTook() << " of 4; errand "
                                               << bot.errand().Label();
  EXPECT_EQ(crate->Count(), 0);
  EXPECT_EQ(cookMp->player->stack->Count(), 0) << "all of it went into the cooker";
  EXPECT_GT(pushedFrames, 30);
  EXPECT_EQ(bot.timesStuck(), 0);
  // The cooker cooks what it was given.
  RunSeconds(20);
  EXPECT_GT(cooker->cookedStack->Count(), 0);
}

TEST_F(BotPlayTest, ADishIsCarriedPastAGarbageCanToTheTableThatOrderedIt) {
  level = world->CreateGameObject("Level");
  GameObject* floor = world->CreateGameObject("Floor", &level->transform());
  floor->transform().SetPosition({0, -0.5f, 0});
  auto* ground = floor->AddComponent<BoxCollider>();
  ground->size = {24, 1, 24};
  ground->navStatic = true;
  ASSERT_NE(Spawn("Stations/GarbageCan", {0.3f, 0, 0}, level), nullptr);  // right on the way
  FakeTable* table = TableAt("Table", {0, 0, 7});
  table->orders[Menu(FoodType::Burger)] = 1;
  GameObject* cook = Spawn("Characters/Cook", {0, 0, -7}, nullptr);
  ASSERT_NE(cook, nullptr);
  cookMp = cook->GetComponent<MainPlayer>();
  RunFrames(1);
  GameObject* dish = Resources::Load("Items/BurgerCooked");
  ASSERT_NE(dish, nullptr);
  cookMp->player->stack->AddItem(world->Instantiate(*dish, cook->transform().position(), math::kIdentity)
                                     ->GetComponent<StackItem>());
  ASSERT_TRUE(world->GetSystem<NavMesh>().Bake(*level, "BotPlay"));
  Stack* onTable = table->GetComponentInChildren<ItemPool>()->stack.Get();

  app::Bot bot;
  for (float t = 0; t < 20 && onTable->Count() == 0 && cookMp->player->stack->Count() > 0; t += kStep) {
    bot.Tick(*world, kStep);
    world->Step(kStep);
  }
  EXPECT_EQ(onTable->Count(), 1) << "the dish was " << (cookMp->player->stack->Count() ? "kept" : "dumped");
}

// Raw food the cook carries past one cooker to another ends up in the one it was for: the
// way round the first cooker's raw pile is a little longer than the way through it.
TEST_F(BotPlayTest, RawFoodCarriedPastACookerGoesOnlyToTheCookerItIsFor) {
  MakeFloor();
  GameObject* friesGo = Spawn("Stations/FriesCooker", {6, 0, -2}, level);     // raw pile at (4.1, 0)
  GameObject* burgerGo = Spawn("Stations/BurgerCooker", {-2, 0, -2}, level);  // raw pile at (-3.9, 0)
  ASSERT_TRUE(friesGo && burgerGo);
  Cooker* fries = friesGo->GetComponent<Cooker>();
  Cooker* burger = burgerGo->GetComponent<Cooker>();
  GameObject* rawTpl = Resources::Load("Items/BurgerRaw");
  ASSERT_NE(rawTpl, nullptr);
  auto raw = [&](const Vector3& at) {
    return world->Instantiate(*rawTpl, at, math::kIdentity)->GetComponent<StackItem>();
  };
  for (int i = 0; i < 6; ++i) burger->rawStack->AddItem(raw(burger->rawStack->transform().position()));
  crate = Pile("Crate", {-8, 0, 0}, PoolType::Source, ItemType::Raw, 10, level);
  for (int i = 0; i < 5; ++i) crate->stack->AddItem(raw(crate->transform().position()));
  ASSERT_TRUE(AddCookAndBake({-8, 0, 4}, "BotPlay"));
  auto took = [](const Cooker* c) {
    return c->rawStack->Count() + static_cast<int>(c->movingItems.size()) + c->cookedStack->Count();
  };
  ASSERT_EQ(took(burger), 6);
  ASSERT_EQ(took(fries), 0);
  app::Bot bot;
  for (float t = 0; t < 40 && took(fries) < 5; t += kStep) {
    bot.Tick(*world, kStep);
    world->Step(kStep);
    ASSERT_EQ(took(burger), 6) << "the burger cooker's raw pile was walked through at " << t << " s";
  }
  EXPECT_EQ(took(fries), 5) << "errand " << bot.errand().Label();
  EXPECT_EQ(bot.timesStuck(), 0);
}

// Two piles touched at once share the cook's one exchange rhythm: at a cooker's dishes (their
// pile to x 1.1) with a table's pool right beside them, the cook stands where it touches the
// dishes alone.
TEST_F(BotPlayTest, AtItsPlaceTheCookTouchesNoOtherPileWhereThereIsRoom) {
  MakeFloor();
  CookerAt("BurgerCooker", FoodType::Burger, {-2, 0, 0}, 0, 3)->transform().SetParent(&level->transform(), true);
  FakeTable* beside = TableAt("Beside", {2.5f, 0, 0});  // its pool from x 1.4, on the cook's way in
  beside->orders[Menu(FoodType::Fries)] = 1;
  TableAt("Far", {-8, 0, 6})->orders[Menu(FoodType::Burger)] = 2;
  ASSERT_TRUE(AddCookAndBake({7, 0, 0}, "BotPlay"));
  app::Bot bot;
  const float reach = cookMp->GetComponent<CapsuleCollider>()->radius;
  bool fetched = false;
  for (float t = 0; t < 15 && !fetched; t += kStep) {
    bot.Tick(*world, kStep);
    world->Step(kStep);
    if (bot.errand().kind == app::ErrandKind::FetchDish && bot.atPlace()) {
      ASSERT_LT(cookMp->transform().position().x + reach, 1.4f) << "touching the table's pool at " << t << " s";
    }
    fetched = cookMp->player->stack->Count() >= 2;
  }
  EXPECT_TRUE(fetched) << "errand " << bot.errand().Label();
  EXPECT_EQ(bot.timesStuck(), 0);
}

TEST_F(BotPlayTest, WithTheCooksInputSwitchedOffNothingMoves) {
  ASSERT_TRUE(Build(4));
  cookMp->GetComponent<MobileInput>()->SetEnabled(false);
  app::Bot bot;
  EXPECT_FALSE(PlayUntilCookerTook(bot, 1, 10));
  EXPECT_EQ(crate->Count(), 4);
  EXPECT_LT(math::Distance(cookMp->transform().position(), cookStart), 0.2f)
      << "the bot moves the cook through its input only";
  EXPECT_GT(pushedFrames, 0) << "it did push";
}

TEST_F(BotPlayTest, TheSameStartPlaysTheSameWay) {
  ASSERT_TRUE(Build(6));
  app::Bot bot;
  PlayUntilCookerTook(bot, 99, 15);
  const Vector3 first = cookMp->transform().position();
  const int took = CookerTook();
  const int started = bot.errandsStarted();

  Fresh();
  pushedFrames = 0;
  ASSERT_TRUE(Build(6));
  app::Bot again;
  PlayUntilCookerTook(again, 99, 15);
  EXPECT_EQ(CookerTook(), took);
  EXPECT_EQ(again.errandsStarted(), started);
  EXPECT_FLOAT_EQ(cookMp->transform().position().x, first.x);
  EXPECT_FLOAT_EQ(cookMp->transform().position().z, first.z);
}

class BotBuysTest : public BotPlayTest {
 protected:
  // A floor with the shipped pad `padTemplate` on it, the shipped cook and `coins` in the wallet.
  GameObject* BuildFresh(const std::string& padTemplate, int coins) {
    MakeFloor();
    wallet = WalletWith(coins);
    GameObject* pad = Spawn(padTemplate, {4, 0, 5}, level);
    if (!pad || !AddCookAndBake({-3, 0, -4}, "BotBuys")) return nullptr;
    return pad;
  }

  // Plays until `done` holds or `seconds` pass.
  bool PlayUntil(app::Bot& bot, const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds && !done(); t += kStep) {
      bot.Tick(*world, kStep);
      world->Step(kStep);
    }
    return done();
  }

  CoinCount* wallet = nullptr;
};

TEST_F(BotBuysTest, OnAFreshLevelTheCookWalksOntoAnUnlockPadAndBuysWhatItGuards) {
  GameObject* padGo = BuildFresh("Economy/UnlockArea", 60);
  ASSERT_NE(padGo, nullptr);
  auto* pad = padGo->GetComponent<UnlockArea>();
  GameObject* guarded = world->CreateGameObject("Table", &level->transform());
  guarded->transform().SetPosition({4, 0, 8});
  pad->unlockedGO = guarded;
  app::Bot bot;
  ASSERT_TRUE(PlayUntil(bot, [&] { return pad->IsOpened(); }, 30))
      << "left to pay " << pad->amtLeft << ", wallet " << wallet->GetCoins() << ", errand " << bot.errand().Label();
  EXPECT_TRUE(guarded->activeInHierarchy());
  EXPECT_EQ(wallet->GetCoins(), 60 - pad->cost) << "the price, and not a coin more";
  EXPECT_EQ(bot.timesStuck(), 0);
}

TEST_F(BotBuysTest, AfterEachUpgradeTheCookStepsOffAndBackOnToPayForTheNext) {
  GameObject* padGo = BuildFresh("Economy/UpgradePad", 200);  // the template's levels cost 50, 100, 150, ...
  ASSERT_NE(padGo, nullptr);
  auto* pad = padGo->GetComponent<Upgradable>();
  app::Bot bot;
  // Nothing else to do on a fresh level: every coin goes in, level after level.
  ASSERT_TRUE(PlayUntil(bot, [&] { return wallet->GetCoins() == 0; }, 40))
      << "level " << pad->currIdx << ", wallet " << wallet->GetCoins() << ", errand " << bot.errand().Label();
  EXPECT_EQ(pad->currIdx, 2);
  EXPECT_EQ(pad->amtLeft, 150 - 50) << "the rest went toward level 3";
  EXPECT_EQ(bot.timesStuck(), 0);
}

}  // namespace
}  // namespace bistro::testing
