/*
 * Checks what app::SeeWorld reports of small hand-built worlds, and that the lists an
 * app::BotScene keeps between looks stay true to the world. Two long tests keep one scene through
 * a run of changes and compare it after each with a look or a scene that starts from nothing. The
 * others build a few objects and read the resulting view directly. Describe turns a view into text
 * and Sizes does so for the kept lists, so a mismatch can be read in the failure message. The
 * steps of the long tests share one world and run in order, so later ones rely on what earlier
 * ones left behind.
 */
#include "app/bot/bot_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/bot_view.h"
#include "bot_fixture.h"
#include "game/customers/customer.h"
#include "game/economy/main_player_upgradable2.h"
#include "game/economy/tips_upgradable.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/unloader.h"
#include "game/staff/waiter.h"

namespace bistro::testing {
namespace {

// Everything the policy reads of a view, as text.
std::string Describe(const app::BotView& v) {
  // Floats are written at the stream's default of six significant digits, so two looks have to
  // agree to that precision, not bit for bit.
  std::ostringstream o;
  // Only x and z of the centre and the box are written. The radius is left to the pad lines, so a
  // changed radius on a pile or a bin would not show in the text.
  auto spot = [&](const app::BotSpot& s) {
    o << s.name << "@" << s.centre.x << "," << s.centre.z << "[" << s.min.x << "," << s.min.z << " " << s.max.x
      << "," << s.max.z << "] ";
  };
  // A std::map is walked in key order, so equal counts give equal text in whatever order the items
  // were counted. A food of value 3 held twice prints as 3x2.
  auto counts = [&](const std::map<FoodType, int>& m) {
    for (const auto& [food, n] : m) o << static_cast<int>(food) << "x" << n << " ";
  };
  o << "cook " << v.hasCook << " " << v.carried << "/" << v.capacity << "\n";
  // The lists are written in the order the view holds them, so the comparison covers that order
  // too: the same stations listed the other way round would differ.
  for (const auto& c : v.cookers) {
    o << "cooker ";
    spot(c.rawPile);
    spot(c.cookedPile);
    // The dish is written even when dishKnown is false, so both looks must also leave the same
    // value in it when nothing is known.
    o << c.rawCount << "/" << c.rawMax << " belt " << c.cooking << " dish " << c.dishKnown << ":"
      << static_cast<int>(c.dish) << " ";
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
  for (const auto& t : v.spendTargets) {
    o << "pad ";
    spot(t.spot);
    // The numbers of kind and opens run together, so kind 1 with opens 2 reads 12. Cost, level,
    // ready and changes follow, which lets a part payment or a new level show even when the pad
    // itself stays where it was.
    o << t.spot.radius << " " << static_cast<int>(t.kind) << static_cast<int>(t.opens) << " " << t.cost << " L" << t.level << " " << t.ready
      << " " << t.changes << "\n";
  }
  for (const auto& p : v.others) o << "other " << p.at.x << "," << p.at.z << " " << p.radius << " " << p.settled << "\n";
  o << "staff ";
  counts(v.staffCarried);
  o << "\n";
  return o.str();
}

class BotSceneTest : public BotFixture {
 protected:
  // A new object with a `T` and nothing else.
  template <class T>
  GameObject* Bare(const std::string& name) {
    // The component keeps its default fields and the object stays at its default place. That is
    // enough for the walk test, which only asks whether such a component appeared.
    GameObject* g = world->CreateGameObject(name);
    g->AddComponent<T>();
    return g;
  }
};

// The lists kept from look to look see what a fresh look sees, whatever changed in between.
TEST_F(BotSceneTest, KeptListsSeeWhatAFreshLookSees) {
  // Everything the first steps touch is placed before the scene is made, so the first look already
  // has it in its lists and the steps then test how those lists age.
  CookAt({0, 0, 0});
  Cooker* cooker = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 2);
  ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 20);
  Fill(bay->stack.Get(), FoodType::Burger, ItemType::Raw, 3);
  FakeTable* table = TableAt("Table1", {6, 0, -2});
  table->GetOrders()[Menu(FoodType::Burger)] = 2;
  GameObject* bin = BinAt({8, 0, 8});
  CoinGroup* coins = CoinsAt({2, 0, 2});
  UnlockArea* tablePad = UnlockPadAt("TablePad", {-8, 0, -8}, 30);
  Upgradable* cookerPad = UpgradePadAt("CookerUpgrade", {-8, 0, 0}, 3, 20);

  // One change to the world. It is applied on top of all the earlier ones and has to alter the
  // text that Describe gives.
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Filled in by the steps that bring the two in and used by the steps right after. The lambdas
  // capture by reference, so the pointers are read when a step runs, not when the table is built;
  // moving a walking step ahead of its arrival would use a null pointer.
  GameObject* customer = nullptr;
  GameObject* guest = nullptr;
  const std::vector<Change> changes = {
      {"an item on a pile", [&] { Fill(bay->stack.Get(), FoodType::Fries, ItemType::Raw, 1); }},
      {"an item taken off a pile", [&] { bay->stack->RemoveTopItem(); }},
      {"an item destroyed on its pile", [&] { world->DestroyImmediate(&bay->stack->ItemAt(0)->gameObject()); }},
      {"a dish cooked", [&] { Fill(cooker->cookedStack.Get(), FoodType::Burger, ItemType::Cooked, 1); }},
      {"a station moved", [&] { cooker->transform().SetPosition({-5, 0, 9}); }},
      {"a pile's volume turned off", [&] { bay->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"a volume grown", [&] { bin->GetComponent<BoxCollider>()->size = {4, 2, 4}; }},
      {"coins dropped", [&] { CoinsAt({-3, 0, 3}); }},
      {"coins gone", [&] { world->DestroyImmediate(&coins->gameObject()); }},
      {"a customer came in",
       [&] {
         // The object has a capsule and no Customer component, and must still show in the view.
         customer = world->CreateGameObject("Customer");
         customer->transform().SetPosition({3, 0, -4});
         customer->AddComponent<CapsuleCollider>()->radius = 0.35f;
       }},
      {"the customer walked", [&] { customer->transform().SetPosition({4, 0, -5}); }},
      {"a guest came in to queue",
       [&] {
         guest = world->CreateGameObject("Guest");
         guest->transform().SetPosition({-3, 0, -6});
         guest->AddComponent<CapsuleCollider>()->radius = 0.35f;
         // With this component the next step can change the state alone. The guest keeps its
         // place, so the text has to differ through something other than the position.
         guest->AddComponent<Customer>();
       }},
      {"the guest walked off to a seat", [&] { guest->GetComponent<Customer>()->state = Customer::State::Walking; }},
      {"a raw item went onto the belt",
       [&] { cooker->movingItems.emplace_back(cooker->rawStack->RemoveItemOfType(ItemType::Raw)); }},
      {"a table closed", [&] { table->gameObject().SetActive(false); }},
      {"a pad paid in part", [&] { tablePad->amtLeft = 12; }},
      {"a pad moved up a level", [&] { cookerPad->currIdx = 1; }},
      {"a pad's volume turned off", [&] { cookerPad->GetComponent<SphereCollider>()->SetEnabled(false); }},
      {"a pad opened", [&] { tablePad->Unlock(false); }},
      {"a garbage can lost its can", [&] { world->DestroyImmediate(bin->GetComponent<GarbageCan>()); }},
  };
  app::BotScene scene;
  std::string before = Describe(app::SeeWorld(*world, scene));
  // Compared once before any change, so that a failure here points at the first look and not at a
  // list gone stale.
  EXPECT_EQ(before, Describe(app::SeeWorld(*world)));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    const std::string kept = Describe(app::SeeWorld(*world, scene));
    // Keeps the next check from passing for nothing: if the change did not show at all, a stale
    // list would match the fresh look as well.
    EXPECT_NE(kept, before) << "the change shows";
    EXPECT_EQ(kept, Describe(app::SeeWorld(*world)));
    // Each step is measured against the one before it, not against the start. Otherwise a step
    // that undoes an earlier one, such as taking off the item just put on a pile, could look like
    // no change.
    before = kept;
  }
}

// One way to change an unlock pad and an upgrade pad, with whether each of them must still be
// listed afterwards.
struct PadCase {
  const char* name;
  std::function<void(UnlockArea&, Upgradable&)> apply;
  bool unlockSeen, upgradeSeen;
};

TEST_F(BotSceneTest, OnlyArmedPadsTakeCoins) {
  const PadCase cases[] = {
      {"both armed", [](UnlockArea&, Upgradable&) {}, true, true},
      {"objects inactive",
       [](UnlockArea& a, Upgradable& u) {
         a.gameObject().SetActive(false);
         u.gameObject().SetActive(false);
       },
       false, false},
      {"volumes off",
       [](UnlockArea& a, Upgradable& u) {
         a.SetCanUnlock(false);
         u.SetCanUpgrade(false);
       },
       false, false},
      {"nothing left to pay",
       [](UnlockArea& a, Upgradable& u) {
         a.amtLeft = 0;
         u.amtLeft = 0;
       },
       false, false},
      {"opened; at the top level", [](UnlockArea& a, Upgradable& u) {
         a.Unlock(false);
         // Three levels have the indices 0 to 2, so at index 2 there is no next level left to buy.
         u.currIdx = 2;
       },
       false, false},
      {"the pad may not go past its cap", [](UnlockArea&, Upgradable& u) { u.maxUpgradeLevel = 0; }, true, false},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The changes are never undone, so each case needs a world of its own; a pad switched off in
    // one case would otherwise be missing in the next.
    Fresh();
    UnlockArea* area = UnlockPadAt("TablePad", {4, 0, 0}, 30);
    Upgradable* pad = UpgradePadAt("CookerUpgrade", {-4, 0, 2}, 3, 20);
    c.apply(*area, *pad);
    std::vector<std::string> seen;
    for (const app::BotSpendTarget& t : app::SeeWorld(*world).spendTargets) seen.push_back(t.spot.name);
    std::vector<std::string> expected;
    // The lists are compared in order, so this also holds the unlock pad ahead of the upgrade pad
    // and rules out a third entry.
    if (c.unlockSeen) expected.push_back("TablePad");
    if (c.upgradeSeen) expected.push_back("CookerUpgrade");
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(BotSceneTest, APadIsSeenAsItsSphereWithWhatIsLeftToPay) {
  UpgradePadAt("CookerUpgrade", {-4, 0, 2}, 3, 20)->currIdx = 1;
  UnlockArea* tablePad = UnlockPadAt("TablePad", {4, 0, 0}, 30);
  GameObject* guarded = world->CreateGameObject("Guarded");
  // The table is hung under the parent before that is switched off, so it is hidden through its
  // parent alone.
  TableAt("Table", {4, 0, 3})->transform().SetParent(&guarded->transform(), true);
  guarded->SetActive(false);
  tablePad->unlockedGO = guarded;
  RunSeconds(0.5f);  // the upgrade pad was enabled at 0: it takes the cook only after a second
  const app::BotView v = app::SeeWorld(*world);
  ASSERT_EQ(v.spendTargets.size(), 2u);
  const app::BotSpendTarget& unlock = v.spendTargets[0];
  EXPECT_EQ(unlock.spot.name, "TablePad") << "unlocks first";
  EXPECT_EQ(unlock.kind, app::BotSpendKind::Unlock);
  EXPECT_EQ(unlock.cost, 30);
  EXPECT_EQ(unlock.opens, app::BotOpens::Table) << "what it guards, hidden as it is";
  EXPECT_NEAR(unlock.spot.radius, 1.2f, 1e-4f);
  EXPECT_NEAR(unlock.spot.centre.x, 4, 1e-4f);
  // The first point lies 0.8 off the centre on both axes, about 1.13 away and so within the radius
  // of 1.2. The second lies 1.0 off on both, about 1.41 away, though each offset alone is below
  // 1.2.
  EXPECT_TRUE(unlock.spot.Contains({4.8f, 0, 0.8f}, 0));
  EXPECT_FALSE(unlock.spot.Contains({5.0f, 0, 1.0f}, 0)) << "inside the box round the sphere, outside the sphere";
  const app::BotSpendTarget& upgrade = v.spendTargets[1];
  EXPECT_EQ(upgrade.kind, app::BotSpendKind::Upgrade);
  EXPECT_EQ(upgrade.opens, app::BotOpens::Other);
  // Level index 1 is reached, so index 2 is next, and at 20 a level it costs 2 * 20 = 40.
  EXPECT_EQ(upgrade.cost, 40) << "the price of level 2";
  EXPECT_EQ(upgrade.level, 1);
  EXPECT_FALSE(upgrade.ready);
  // Together with the 0.5 s above this makes 1.1 s since the pad was enabled, just past the second
  // it waits.
  RunSeconds(0.6f);
  EXPECT_TRUE(app::SeeWorld(*world).spendTargets[1].ready);
}

// The cook's carry pad is a coin sink only while its next step is for sale on
// this level; the tips pad is seen, as a video to watch, while it is armed.
TEST_F(BotSceneTest, TheCooksOwnPadsAreSeenWhileTheyMayBeBought) {
  // The rows pair up to show what decides. At level 0 neither pad is listed, even with the video
  // ready. With carry step 1 the carry pad is missing on level 1 and back on level 2, so each
  // further step needs a further level.
  struct Case {
    int level, carryStep;
    bool tipsVideoReady;
    std::vector<std::string> seen;
  } cases[] = {{0, 0, true, {}},
               {1, 0, true, {"MainPlayerUpgradable2", "TipsUpgradable"}},
               {1, 1, false, {}},
               {2, 1, true, {"MainPlayerUpgradable2", "TipsUpgradable"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", carry step " + std::to_string(c.carryStep));
    Fresh();
    // Each case writes its own level, so none depends on the number the previous case stored.
    Prefs::SetInt("levelNumber", c.level);
    // Both pads get the same trigger sphere, so the cases differ only in level, carry step and
    // video.
    auto pad = [&](const std::string& name, const Vector3& at) {
      GameObject* g = world->CreateGameObject(name);
      g->transform().SetPosition(at);
      auto* sphere = g->AddComponent<SphereCollider>();
      sphere->isTrigger = true;
      sphere->radius = 1.2f;
      return g;
    };
    auto* carry = pad("MainPlayerUpgradable2", {-4, 0, 2})->AddComponent<MainPlayerUpgradable2>();
    // The three steps cost 0, 20 and 40, and the stack and speed lists below have three entries to
    // match.
    for (int i = 0; i < 3; ++i) {
      auto* step = world->CreateGameObject("Step" + std::to_string(i), &carry->transform())->AddComponent<UpgradeLevel>();
      step->cost = 20 * i;
      step->root = world->CreateGameObject("Badge" + std::to_string(i), &carry->transform());
      carry->upgradeLevels.emplace_back(step);
    }
    carry->stackUpgrades = {5, 6, 7};
    carry->speedUpgrades = {4, 5, 5};
    carry->currIdx = c.carryStep;
    // Kept above zero in every case, so a missing carry pad cannot be put down to having nothing
    // left to pay.
    carry->amtLeft = 20;
    auto* tips = pad("TipsUpgradable", {4, 0, 2})->AddComponent<TipsUpgradable>();
    tips->canUpgrade = c.tipsVideoReady;
    std::vector<std::string> seen;
    for (const app::BotSpendTarget& t : app::SeeWorld(*world).spendTargets) {
      seen.push_back(t.spot.name);
      EXPECT_EQ(t.kind, t.spot.name == "TipsUpgradable" ? app::BotSpendKind::Video : app::BotSpendKind::Upgrade);
    }
    EXPECT_EQ(seen, c.seen);
  }
}

// A worker's upgrade pad tells whether its next level still changes the worker, whose capacity
// and speed lists end at their third level; a station's always does.
TEST_F(BotSceneTest, AWorkersUpgradeChangesItOnlyUpToTheEndOfItsLists) {
  // Six levels for a worker with three-entry lists: the pad still has levels to sell at every
  // index the loop tries, also where the lists have run out.
  Upgradable* workerPad = UpgradePadAt("UnloaderUpgrade", {-4, 0, 2}, 6, 20);
  GameObject* worker = world->CreateGameObject("Unloader", &workerPad->transform());
  auto* unloader = worker->AddComponent<Unloader>();
  unloader->stackUpgradeSizes = {3, 5, 7};
  unloader->upgradeSpeeds = {2.5f, 3.2f, 4.0f};
  Upgradable* stationPad = UpgradePadAt("CookerUpgrade", {4, 0, 2}, 6, 20);
  Cooker* cooker = CookerAt("BurgerCooker", FoodType::Burger, {4, 0, 6}, 0);
  // The cooker sits beneath its pad just as the unloader sits beneath the other, so the two differ
  // in what hangs there: Kitchen is expected for one and Staff for the other.
  cooker->transform().SetParent(&stationPad->transform(), true);
  UnlockArea* hire = UnlockPadAt("WaiterPad", {0, 0, -6}, 20);
  GameObject* guarded = world->CreateGameObject("Station");
  world->CreateGameObject("Waiter", &guarded->transform())->AddComponent<Waiter>();
  guarded->SetActive(false);
  hire->unlockedGO = guarded;
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    workerPad->currIdx = stationPad->currIdx = level;
    std::map<std::string, app::BotSpendTarget> pads;
    for (const app::BotSpendTarget& t : app::SeeWorld(*world).spendTargets) pads[t.spot.name] = t;
    // Checked before the lookups, because operator[] on a missing name would insert a default
    // target and the checks would then read that.
    ASSERT_EQ(pads.size(), 3u);
    EXPECT_EQ(pads["UnloaderUpgrade"].opens, app::BotOpens::Staff);
    // At level 1 the next entry is index 2, the last one, with 7 items and speed 4.0. At level 2
    // the next would be index 3, past the end, so changes turns false while the pad stays listed.
    EXPECT_EQ(pads["UnloaderUpgrade"].changes, level < 2);
    EXPECT_EQ(pads["CookerUpgrade"].opens, app::BotOpens::Kitchen);
    EXPECT_TRUE(pads["CookerUpgrade"].changes);
    EXPECT_EQ(pads["WaiterPad"].opens, app::BotOpens::Staff) << "a hidden waiter behind its unlock";
  }
}

TEST_F(BotSceneTest, ACookerTellsItsDishAndWhatIsOnItsBelt) {
  Cooker* cooker = CookerAt("FriesCooker", FoodType::Fries, {-6, 0, 8}, 3);
  // Moves one of the three raw items to the belt by hand, which leaves 3 - 1 = 2 on the pile and 1
  // cooking.
  cooker->movingItems.emplace_back(cooker->rawStack->RemoveItemOfType(ItemType::Raw));
  const app::BotView v = app::SeeWorld(*world);
  ASSERT_EQ(v.cookers.size(), 1u);
  EXPECT_TRUE(v.cookers[0].dishKnown);
  EXPECT_EQ(v.cookers[0].dish, FoodType::Fries) << "from its dish template, with nothing cooked yet";
  EXPECT_EQ(v.cookers[0].rawCount, 2);
  EXPECT_EQ(v.cookers[0].cooking, 1);
}

TEST_F(BotSceneTest, AWaiterStandingWithALoadIsNotCountedAsBringingIt) {
  GameObject* g = world->CreateGameObject("Waiter");
  auto* carrier = g->AddComponent<Player>();
  GameObject* hands = world->CreateGameObject("Hands", &g->transform());
  carrier->stack = hands->AddComponent<Stack>();
  carrier->stack->maxNumItems = 5;
  Fill(carrier->stack.Get(), FoodType::Burger, ItemType::Cooked, 2);
  auto* waiter = g->AddComponent<Waiter>();
  waiter->player = carrier;
  // The two burgers stay in hand for both target types, so an empty map cannot come from empty
  // hands.
  for (const Waiter::TargetType type : {Waiter::TargetType::Cooker, Waiter::TargetType::Table}) {
    waiter->targetType = type;
    EXPECT_TRUE(app::SeeWorld(*world).staffCarried.empty()) << "loading, or standing without an agent";
  }
}

// How many of each kind the lists hold.
std::string Sizes(const app::BotScene& s) {
  std::ostringstream o;
  o << s.cookers.size() << " " << s.drinkMachines.size() << " " << s.trucks.size() << " " << s.pools.size() << " "
    << s.garbageCans.size() << " " << s.tables.size() << " " << s.coinGroups.size() << " " << s.capsules.size()
    << " " << s.unlockAreas.size() << " " << s.upgradePads.size() << " " << s.waiters.size();
  // The flag is written for each capsule because a capsule that becomes the cook leaves every size
  // as it was; only the flag tells a stale entry from a new one.
  for (const auto& c : s.capsules) o << " " << c.isCook;
  return o.str();
}

TEST_F(BotSceneTest, TheWorldIsWalkedAgainOnlyWhenAWatchedKindComesOrGoes) {

  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 2);
  ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 50);
  CoinGroup* coins = CoinsAt({2, 0, 2});
  UnlockArea* pad = UnlockPadAt("TablePad", {-8, 0, -8}, 30);
  app::BotScene scene;
  // Refresh returns whether it walked the world. A scene with no lists yet has to, and a second
  // call with nothing changed must not.
  EXPECT_TRUE(scene.Refresh(*world));
  EXPECT_FALSE(scene.Refresh(*world));

  // One change, with the answer that the next Refresh has to give.
  struct Step {
    const char* what;
    std::function<void()> apply;
    bool walks;
  };
  // Made by one step and needed by a later one: loose and table are destroyed again, and customer
  // is given the MainPlayer. Those rows cannot trade places.
  GameObject* loose = nullptr;
  GameObject* table = nullptr;
  GameObject* customer = nullptr;
  const Step steps[] = {
      {"frames alone", [&] { RunFrames(3, 1.0f / 30); }, false},
      {"items made onto a pile", [&] { Fill(bay->stack.Get(), FoodType::Burger, ItemType::Raw, 3); }, false},
      {"an item with its collider made",
       [&] {
         // A box collider that comes with an item must not cause a walk, while the same kind of
         // collider added to a pad further down must.
         StackItem* item = Item(FoodType::Fries, ItemType::Raw);
         item->gameObject().AddComponent<BoxCollider>();
         bay->stack->AddItem(item);
       },
       false},
      {"an item taken and destroyed",
       [&] { world->DestroyImmediate(&bay->stack->RemoveTopItem()->gameObject()); }, false},
      {"a coin made into a group",
       [&] {
         // The coin carries a sphere collider, the kind the pads use for their volume, and still
         // must not cause a walk.
         GameObject* c = world->CreateGameObject("Coin", &coins->transform());
         c->AddComponent<SphereCollider>();
         coins->AddCoin(c->AddComponent<Coin>());
       },
       false},
      {"an empty object made", [&] { loose = world->CreateGameObject("Extra"); }, false},
      {"an empty object destroyed", [&] { world->DestroyImmediate(loose); }, false},
      // Each alone on a bare object: nothing else of a watched kind comes with it.
      {"a table made", [&] { table = Bare<FakeTable>("Table1"); }, true},
      {"a cooker made", [&] { Bare<Cooker>("FriesCooker"); }, true},
      {"a drink machine made", [&] { Bare<DrinkMachine>("Slushies"); }, true},
      {"a truck made", [&] { Bare<Truck>("Truck"); }, true},
      {"a pool made", [&] { Bare<ItemPool>("Crate"); }, true},
      {"an unlock pad made", [&] { Bare<UnlockArea>("CookerPad"); }, true},
      {"an upgrade pad made", [&] { Bare<Upgradable>("CookerUpgrade"); }, true},
      {"a garbage can made", [&] { Bare<GarbageCan>("GarbageCan"); }, true},
      {"coins dropped", [&] { Bare<CoinGroup>(CoinGroup::kObjectName); }, true},
      {"a customer came in", [&] { customer = Bare<CapsuleCollider>("Customer"); }, true},
      {"a waiter hired", [&] { Bare<Waiter>("Waiter"); }, true},
      {"a capsule became the cook", [&] { customer->AddComponent<MainPlayer>(); }, true},
      {"a volume added to a pad", [&] { pad->gameObject().AddComponent<BoxCollider>(); }, true},
      {"a table gone", [&] { world->DestroyImmediate(table); }, true},
      {"coins picked up", [&] { world->DestroyImmediate(&coins->gameObject()); }, true},
  };
  // The count so far is the base, so the loop checks only how much each step adds.
  int walks = scene.walks();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.apply();
    EXPECT_EQ(scene.Refresh(*world), step.walks);
    EXPECT_FALSE(scene.Refresh(*world)) << "once is enough";
    walks += step.walks ? 1 : 0;
    // Both calls above have been counted by now, so a walk that Refresh made but did not report
    // would show here.
    EXPECT_EQ(scene.walks(), walks);
    // A new scene has to walk, so its lists show what is there now. Equal sizes mean that the kept
    // lists have neither missed a newcomer nor held on to something destroyed.
    app::BotScene fresh;
    fresh.Refresh(*world);
    EXPECT_EQ(Sizes(scene), Sizes(fresh));
  }
  // Another world is never read through the old lists.
  Fresh();
  EXPECT_TRUE(scene.Refresh(*world));
  // The old lists held two cookers by now and the new world has none, so an empty list shows that
  // they were dropped.
  EXPECT_TRUE(scene.cookers.empty());
}

}  // namespace
}  // namespace bistro::testing
