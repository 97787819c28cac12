// The first-minute guide on the first restaurant as shipped: a scripted first
// loop walks the cook where the loop needs it and reads, after each event,
// where the arrow points; after the first table pays the arrow is gone, and it
// stays gone after a restart and for a returning player.
#include "game/tutorial/first_minute_guide.h"

#include <gtest/gtest.h>

#include "../levels/shipped_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/input/input.h"
#include "engine/motion/smooth_follow.h"
#include "game/customers/table.h"
#include "game/economy/coin.h"
#include "game/items/main_player.h"
#include "game/items/player.h"
#include "game/items/stack.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/truck.h"
#include "game/levels/service_stats.h"
#include "game/monetization/video_upgrade_manager.h"

namespace bistro::testing {
namespace {

class FirstMinuteGuideTest : public ShippedFixture {
 protected:
  FirstMinuteGuide* Guide() { return world->FindObjectOfType<FirstMinuteGuide>(true); }
  MainPlayer* Cook() { return MainPlayer::Instance.Get(); }
  Stack* Hands() { return Cook()->player->stack.Get(); }
  bool Carries(ItemType type) {
    for (const Ref<StackItem>& item : Hands()->stackItems)
      if (item.Get() && item->itemType == type) return true;
    return false;
  }
  // The cook is put down at a place, as if it had walked there.
  void StandAt(const Vector3& at) {
    const Vector3 p{at.x, 0, at.z};
    if (auto* body = Cook()->GetComponent<Rigidbody>())
      body->SetPosition(p);
    else
      Cook()->transform().SetPosition(p);
  }
  // The object the arrow points at, by name, or "" while it points nowhere.
  std::string TargetName() {
    Transform* t = Guide()->currentTarget();
    return t ? t->gameObject().name : std::string();
  }
  std::string Where() {
    FirstMinuteGuide* g = Guide();
    if (g->done()) return "done";
    return std::string(EnumNames<GuideStep>::Table()[static_cast<size_t>(g->currentStep())].second) + " " +
           TargetName();
  }
  Cooker* TheCooker() { return world->FindObjectOfType<Cooker>(); }
  Table* TheTable() { return world->FindObjectOfType<Table>(); }
};

// The first loop as a new player plays it: each row is where the cook goes, what must
// have happened by then, and where the arrow points next.
TEST_F(FirstMinuteGuideTest, PointsThroughTheFirstLoopThenGoesForGood) {
  OpenRestaurant(0);
  RunFrames(2);
  ASSERT_NE(Guide(), nullptr);
  ASSERT_NE(Guide()->arrow(), nullptr);
  EXPECT_TRUE(Guide()->arrow()->activeSelf());
  const int paidBefore = ServiceStats::Of(*world).tablesPaid;
  struct Row {
    const char* step;                            // where the cook goes (the arrow's target)
    std::function<Vector3()> goTo;
    std::function<bool()> happened;              // what the cook does there
    const char* next;                            // the arrow's step and target afterwards
  };
  const std::vector<Row> loop = {
      {"Coins", [&] { return Guide()->currentTarget()->position(); },
       [&] { return world->FindObjectsOfType<Coin>().empty() || Guide()->currentStep() != GuideStep::Coins; },
       "Pad BurgerCookerPad"},
      {"Pad", [&] { return Pad("BurgerCookerPad")->transform().position(); },
       [&] { return Pad("BurgerCookerPad")->IsOpened(); }, "Truck Bay"},
      {"Truck", [&] { return Guide()->currentTarget()->position(); }, [&] { return Carries(ItemType::Raw); },
       "Cooker RawPile"},
      {"Cooker, raw pile", [&] { return TheCooker()->rawStack->transform().position(); },
       [&] { return !Carries(ItemType::Raw); }, "Cooker CookedPile"},
      {"Cooker, dishes", [&] { return TheCooker()->cookedStack->transform().position(); },
       [&] { return Carries(ItemType::Cooked); }, "Table Table1Pad"},
      {"Table pad", [&] { return Pad("Table1Pad")->transform().position(); },
       [&] { return Pad("Table1Pad")->IsOpened(); }, "Table RoundTableWest"},
  };
  for (const Row& row : loop) {
    SCOPED_TRACE(row.step);
    ASSERT_TRUE(RunUntil(
        [&] {
          StandAt(row.goTo());
          // This new player pays with coins: a free-unlock offer is turned down.
          if (VideoUpgradeManager* offer = VideoUpgradeManager::Instance.Get(); offer && offer->showing())
            offer->ClickClose();
          return row.happened();
        },
        40))
        << "at " << Where();
    RunFrames(1);  // the guide reads the event in the next frame
    EXPECT_EQ(Where(), row.next);
  }
  // Serving: the cook brings dishes until the table pays; the arrow stays on the table.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (ServiceStats::Of(*world).tablesPaid > paidBefore) return true;
        EXPECT_TRUE(Guide()->done() || Guide()->currentStep() == GuideStep::Table) << Where();
        const bool load = !Carries(ItemType::Cooked) || (Hands()->Count() < 3 && TheCooker()->cookedStack->Count());
        StandAt(load ? TheCooker()->cookedStack->transform().position() : TheTable()->transform().position());
        if (!Hands()->Count() && !TheCooker()->cookedStack->Count() && !TheCooker()->rawStack->Count())
          StandAt(world->FindObjectOfType<Truck>()->unloadedRawStack->transform().position());
        if (Carries(ItemType::Raw)) StandAt(TheCooker()->rawStack->transform().position());
        return false;
      },
      180))
      << "the first table never paid; the guide was at " << Where();
  RunFrames(2);
  EXPECT_EQ(Where(), "done");
  EXPECT_EQ(Guide()->arrow(), nullptr);
  EXPECT_EQ(Prefs::GetInt(FirstMinuteGuide::kDefaultPrefKey, 0), 1);
  EXPECT_TRUE(Guide()->gameObject().GetComponentsInChildren<Transform>(true).size() == 1) << "the arrow is destroyed";

  // A restart: the restaurant opens again on the same save, and the arrow does not come back.
  LoadScene("SampleScene");
  RunFrames(10);
  ASSERT_NE(Guide(), nullptr);
  EXPECT_TRUE(Guide()->done());
  EXPECT_EQ(Guide()->arrow(), nullptr);
}

// Who sees the arrow when the restaurant opens.
TEST_F(FirstMinuteGuideTest, OnlyANewPlayerSeesIt) {
  struct Case {
    const char* who;
    int level;
    const char* savedKey;  // set to 1 before the start, or null
    bool shown;
  } cases[] = {
      {"a new player", 0, nullptr, true},
      {"a player on the second restaurant", 1, nullptr, false},
      {"a player who paid the first pad", 0, "LVL0BurgerCookerPadunlocked", false},
      {"a player who paid the first table only", 0, "LVL0Table1Padunlocked", false},
      {"a player whose first table has paid", 0, FirstMinuteGuide::kDefaultPrefKey, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    FreshInstall();
    if (c.savedKey) Prefs::SetInt(c.savedKey, 1);
    OpenRestaurant(c.level);
    RunFrames(3);
    FirstMinuteGuide* guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(!guide->done(), c.shown);
    EXPECT_EQ(guide->arrow() != nullptr && guide->arrow()->activeSelf(), c.shown);
    if (!c.shown) {
      EXPECT_EQ(Prefs::GetInt(FirstMinuteGuide::kDefaultPrefKey, 0), 1) << "saved: it never comes back";
    }
  }
}

// On the 1080 x 1920 screen the arrow lies inside the screen: over a target on screen it
// points at it; for one off screen it lies at the edge, turned towards it.
TEST_F(FirstMinuteGuideTest, TheArrowStaysOnScreenAndPointsAtItsTarget) {
  OpenRestaurant(0);
  RunFrames(2);
  FirstMinuteGuide* guide = Guide();
  const Camera* camera = Camera::Main(*world);
  ASSERT_NE(camera, nullptr);
  const Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  struct Case {
    const char* where;
    Vector3 cook;
    bool targetOnScreen;
  } cases[] = {{"beside the coins", {0, 0, -1}, true}, {"far from them, the camera close in", {4, 0, -9}, false}};
  SmoothFollow* follow = world->FindObjectOfType<SmoothFollow>();
  ASSERT_NE(follow, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // The restaurant camera frames the whole room; following the cook from its offset
    // instead leaves the coins off screen.
    follow->fitRoom = c.targetOnScreen;
    StandAt(c.cook);
    RunSeconds(3);  // the camera follows
    ASSERT_EQ(guide->currentStep(), GuideStep::Coins);
    GameObject* arrow = guide->arrow();
    ASSERT_TRUE(arrow && arrow->activeSelf());
    const Vector3 target = guide->currentTarget()->position();
    const Vector3 t = camera->WorldToScreenPoint(target, screen);
    const bool onScreen = t.z > 0 && t.x >= 0 && t.x <= screen.x && t.y >= 0 && t.y <= screen.y;
    EXPECT_EQ(onScreen, c.targetOnScreen);
    const Vector3 root = arrow->transform().position();
    const Vector3 tip = root + arrow->transform().forward() * (guide->tipLength * guide->arrowScale);
    for (const Vector3& p : {root, tip}) {
      const Vector3 s = camera->WorldToScreenPoint(p, screen);
      EXPECT_GT(s.z, 0);
      EXPECT_TRUE(s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y) << s.x << ", " << s.y;
    }
    Vector3 toTarget = target - root;
    toTarget.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toTarget), arrow->transform().forward()), 0.99f) << "it points at the target";
  }
}

}  // namespace
}  // namespace bistro::testing
