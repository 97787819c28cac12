#include "app/bot/bot_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/bot_view.h"
#include "bot_fixture.h"

namespace bistro::testing {
namespace {

// Everything the policy reads of a view, as text.
std::string Describe(const app::BotView& v) {
  std::ostringstream o;
  auto spot = [&](const app::BotSpot& s) {
    o << s.name << "@" << s.centre.x << "," << s.centre.z << "[" << s.min.x << "," << s.min.z << " " << s.max.x
      << "," << s.max.z << "] ";
  };
  auto counts = [&](const std::map<FoodType, int>& m) {
    for (const auto& [food, n] : m) o << static_cast<int>(food) << "x" << n << " ";
  };
  o << "cook " << v.hasCook << " " << v.carried << "/" << v.capacity << "\n";
  for (const auto& c : v.cookers) {
    o << "cooker ";
    spot(c.rawPile);
    spot(c.cookedPile);
    o << c.rawCount << "/" << c.rawMax << " ";
    counts(c.cooked);
    o << "\n";
  }
  for (const auto& r : v.rawSources) {
    o << "raw ";
    spot(r.spot);
    counts(r.raw);
    o << r.refills << "\n";
  }
  for (const auto& t : v.tables) {
    o << "table ";
    spot(t.pool);
    counts(t.wants);
    o << "\n";
  }
  for (const auto& g : v.coinGroups) o << "coins " << g.name << " " << g.at.x << "," << g.at.z << "\n";
  for (const auto& b : v.garbageCans) {
    o << "bin ";
    spot(b);
    o << "\n";
  }
  for (const auto& p : v.others) o << "other " << p.at.x << "," << p.at.z << " " << p.radius << "\n";
  return o.str();
}

class BotSceneTest : public BotFixture {};

// The lists kept from look to look see what a fresh look sees, whatever changed in between.
TEST_F(BotSceneTest, KeptListsSeeWhatAFreshLookSees) {
  CookAt({0, 0, 0});
  Cooker* cooker = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 2);
  ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 20);
  Fill(bay->stack.Get(), FoodType::Burger, ItemType::Raw, 3);
  FakeTable* table = TableAt("Table1", {6, 0, -2});
  table->GetOrders()[Menu(FoodType::Burger)] = 2;
  GameObject* bin = BinAt({8, 0, 8});
  CoinGroup* coins = CoinsAt({2, 0, 2});

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  GameObject* customer = nullptr;
  const std::vector<Change> changes = {
      {"an item on a pile", [&] { Fill(bay->stack.Get(), FoodType::Fries, ItemType::Raw, 1); }},
      {"a station moved", [&] { cooker->transform().SetPosition({-5, 0, 9}); }},
      {"a pile's volume turned off", [&] { bay->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"a volume grown", [&] { bin->GetComponent<BoxCollider>()->size = {4, 2, 4}; }},
      {"coins dropped", [&] { CoinsAt({-3, 0, 3}); }},
      {"coins gone", [&] { world->DestroyImmediate(&coins->gameObject()); }},
      {"a customer came in",
       [&] {
         customer = world->CreateGameObject("Customer");
         customer->transform().SetPosition({3, 0, -4});
         customer->AddComponent<CapsuleCollider>()->radius = 0.35f;
       }},
      {"the customer walked", [&] { customer->transform().SetPosition({4, 0, -5}); }},
      {"a table closed", [&] { table->gameObject().SetActive(false); }},
      {"a garbage can lost its can", [&] { world->DestroyImmediate(bin->GetComponent<GarbageCan>()); }},
  };
  app::BotScene scene;
  std::string before = Describe(app::SeeWorld(*world, scene));
  EXPECT_EQ(before, Describe(app::SeeWorld(*world)));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    const std::string kept = Describe(app::SeeWorld(*world, scene));
    EXPECT_NE(kept, before) << "the change shows";
    EXPECT_EQ(kept, Describe(app::SeeWorld(*world)));
    before = kept;
  }
}

TEST_F(BotSceneTest, TheWorldIsWalkedAgainOnlyWhenItsObjectsChange) {
  CookAt({0, 0, 0});
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 2);
  app::BotScene scene;
  EXPECT_TRUE(scene.Refresh(*world));
  EXPECT_FALSE(scene.Refresh(*world));
  RunFrames(3, 1.0f / 30);
  EXPECT_FALSE(scene.Refresh(*world)) << "frames alone change nothing";
  GameObject* g = world->CreateGameObject("Extra");
  EXPECT_TRUE(scene.Refresh(*world)) << "an object made";
  world->DestroyImmediate(g);
  EXPECT_TRUE(scene.Refresh(*world)) << "an object destroyed";
  EXPECT_FALSE(scene.Refresh(*world));
  EXPECT_EQ(scene.walks(), 3);
  // Another world is never read through the old lists.
  Fresh();
  EXPECT_TRUE(scene.Refresh(*world));
  EXPECT_TRUE(scene.cookers.empty());
}

}  // namespace
}  // namespace bistro::testing
