// The reward animator's bursts: when each icon lands, how often the ticks and
// the final call come, how the pool of icons is reused, and Clear in mid-burst.
#include "game/presentation/reward_animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "presentation_fixture.h"

namespace bistro {
namespace {

// Uses two canvases: one holds the origin and destination, the other the animator with its parked
// items. Icons in flight are therefore children of the first and resting ones children of the
// second, which lets the tests tell them apart by parent.
class RewardAnimatorTest : public testing::PresentationFixture {
 protected:
  static constexpr float kFrame = 1.0f / 64;  // exact in binary: frame times add up without drift

  void SetUp() override {
    PresentationFixture::SetUp();
    canvas = world->CreateGameObject("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    origin = Rect("Origin", {200, 300});
    destination = Rect("Destination", {800, 1700});

    GameObject* root = world->CreateGameObject("RewardAnimator");
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>();
    animator = root->AddComponent<OldGenericRewardAnimator>();
    GameObject* layer = world->CreateGameObject("DefaultLayer", &root->transform());
    animator->references.DefaultLayer = layer->AddComponent<ui::RectTransform>();
    GameObject* defaultOrigin = world->CreateGameObject("DefaultOrigin", &root->transform());
    animator->references.DefaultOrigin = defaultOrigin->AddComponent<ui::RectTransform>();

    GameObject* icon = world->CreateGameObject("Icon", &layer->transform());
    icon->AddComponent<ui::RectTransform>();
    icon->AddComponent<ui::Image>()->sprite = "coin";
    animator->references.BaseItem = icon->AddComponent<ImageAnimationItem>();
    // The icon is a template to be copied. It stays off so that it isn't seen and isn't mistaken
    // for a copy in flight.
    icon->SetActive(false);
    GameObject* text = world->CreateGameObject("Amount", &layer->transform());
    text->AddComponent<ui::RectTransform>();
    text->AddComponent<ui::Text>();
    animator->references.BaseText = text->AddComponent<TextAnimatedItem>();
    text->SetActive(false);
    RunFrames(1, kFrame);
  }

  // Both anchors sit at the parent's corner, so the given point is also the world position that
  // the tests measure distances from.
  ui::RectTransform* Rect(const std::string& name, const Vector2& at) {
    GameObject* go = world->CreateGameObject(name, &canvas->transform());
    auto* rect = go->AddComponent<ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = at;
    return rect;
  }

  // Starts a burst of `steps` icons that records when each tick and the final call come.
  void Burst(int steps, float delay = 0, bool useCurrency = true, bool useText = false, int qty = 20) {
    start = Time::timeAsDouble + kFrame;  // the sequence starts in the next frame's tween step
    animator->AnimateCurrency(
        qty, steps, origin, destination, {100, 100}, useText, useCurrency, [this] { ticks.push_back(Now()); },
        [this] { finals.push_back(Now()); }, delay, nullptr, 200, "gem");
  }
  // start is one frame after the Burst call, so adding the frame back gives the time since that
  // call. A callback in the first frame after it reads 1/64 s, which is also how far the sequence
  // has played.
  double Now() const { return Time::timeAsDouble - start + kFrame; }
  // Looks at direct children alone, in child order, and includes inactive ones. Tests that index
  // the result rely on icons being listed in the order they were started.
  template <class T>
  static std::vector<T*> ChildrenWith(GameObject* parent) {
    std::vector<T*> out;
    for (int i = 0; i < parent->transform().childCount(); ++i)
      if (T* t = parent->transform().GetChild(i)->gameObject().GetComponent<T>()) out.push_back(t);
    return out;
  }
  // At rest this is 2, the icon and text templates. Parked copies come on top, so a growing number
  // means the pool wasn't reused.
  int LayerChildren() const { return static_cast<int>(animator->references.DefaultLayer->transform().childCount()); }

  GameObject* canvas = nullptr;
  ui::RectTransform* origin = nullptr;
  ui::RectTransform* destination = nullptr;
  OldGenericRewardAnimator* animator = nullptr;
  double start = 0;
  std::vector<double> ticks;
  std::vector<double> finals;
};

// The gaps between starts shrink from 0.1 s by 0.005 s each, so index 4 waits 0.1 + 0.095 + 0.09 +
// 0.085 = 0.37 s. The flight lasts 0.7 - 0.02 * index, 0.62 s for index 4, and meets its 0.1 s
// floor at index 30.
TEST(RewardAnimatorTiming, StaggerAndFlightFollowTheIconIndex) {
  // index, stagger before its flight, flight seconds
  const std::tuple<int, float, float> cases[] = {
      {0, 0.0f, 0.7f}, {1, 0.1f, 0.68f}, {2, 0.195f, 0.66f}, {4, 0.37f, 0.62f}, {19, 1.045f, 0.32f},
      // the stagger steps stop shrinking at zero and the flight at 0.1 s
      {21, 1.045f + 0.005f, 0.28f}, {40, 1.045f + 0.005f, 0.1f}, {60, 1.045f + 0.005f, 0.1f}};
  for (auto [i, stagger, flight] : cases) {
    EXPECT_NEAR(OldGenericRewardAnimator::StaggerOf(i), stagger, 1e-4f) << i;
    EXPECT_NEAR(OldGenericRewardAnimator::FlightSecondsOf(i), flight, 1e-4f) << i;
  }
}

// Runs the same burst twice on one animator, the second time delayed, so the second round tests
// both the delay and the reuse of parked icons.
TEST_F(RewardAnimatorTest, TwentyIconsLandInTurnThenEverythingComesBack) {
  for (float delay : {0.0f, 0.5f}) {
    SCOPED_TRACE(delay);
    ticks.clear();
    finals.clear();
    Burst(20, delay);
    EXPECT_EQ(animator->movingItemCount(), 20);
    EXPECT_EQ(animator->playingSequenceCount(), 1);
    // The latest landing is 1.68 s after the delay, so three seconds leave room for the final call
    // and the return of the icons.
    RunSeconds(delay + 3, kFrame);
    ASSERT_EQ(ticks.size(), 20u);
    // Later icons fly shorter, so the landings come in another order than the starts.
    std::vector<double> lands;
    // A landing is the sum of delay, 0.3 s of scatter, the icon's stagger and its flight.
    for (int i = 0; i < 20; ++i)
      lands.push_back(delay + 0.3 + OldGenericRewardAnimator::StaggerOf(i) + OldGenericRewardAnimator::FlightSecondsOf(i));
    // Ticks arrive in landing order, not index order: icon 17 lands at 0.3 + 1.02 + 0.36 = 1.68 s,
    // after icon 19 at 0.3 + 1.045 + 0.32 = 1.665 s. Without sorting, the comparison would pair
    // the wrong ones.
    std::sort(lands.begin(), lands.end());
    for (int i = 0; i < 20; ++i) {
      EXPECT_GE(ticks[i], lands[i] - 1e-4) << i;  // never early, and in the frame that reaches it
      EXPECT_LT(ticks[i], lands[i] + kFrame + 1e-4) << i;
    }
    ASSERT_EQ(finals.size(), 1u);
    // The final call may share a frame with the last tick but must not come before it.
    EXPECT_GE(finals[0], ticks.back());
    EXPECT_EQ(animator->readyItemCount(), 20);
    EXPECT_EQ(animator->movingItemCount(), 0);
    EXPECT_EQ(animator->playingSequenceCount(), 0);
  }
  // The second burst reused the first one's icons: 20 copies plus the template.
  EXPECT_EQ(LayerChildren(), 20 + 2);
}

TEST_F(RewardAnimatorTest, IconsScatterFlyToTheCounterAndHideOnLanding) {
  Burst(3);
  // The icons are remembered now because they leave this canvas on landing and couldn't be found
  // under it later.
  std::vector<Ref<GameObject>> icons;
  for (ImageAnimationItem* item : ChildrenWith<ImageAnimationItem>(canvas)) icons.push_back(&item->gameObject());
  ASSERT_EQ(icons.size(), 3u);  // they fly under the origin's root canvas
  for (auto& icon : icons) {
    EXPECT_TRUE(icon->activeSelf());
    // The template carries "coin"; the sprite name passed to the burst has to replace it on the
    // copies.
    EXPECT_EQ(icon->GetComponent<ui::Image>()->sprite, ui::Sprite("gem"));
    EXPECT_EQ(icon->GetComponent<ui::RectTransform>()->sizeDelta, Vector2(100, 100));
  }
  RunSeconds(0.3f, kFrame);  // scattered round the origin, no further than the radius
  for (auto& icon : icons) {
    const Vector3 p = icon->transform().position();
    // 200 is the radius that Burst passes, measured from the origin at (200, 300). The small extra
    // allows for rounding.
    EXPECT_LE(std::hypot(p.x - 200, p.y - 300), 200 + 1e-3f);
  }
  const Vector3 target = destination->transform().position();
  RunSeconds(0.75f, kFrame);  // 1.05 s: the first has landed (0.3 + 0.7 s), the second lands at 1.08 s
  EXPECT_FALSE(icons[0]->activeSelf());
  EXPECT_TRUE(math::ApproxEqual(icons[0]->transform().position(), target, 1e-2f));
  EXPECT_EQ(ticks.size(), 1u);
  EXPECT_TRUE(icons[1]->activeSelf());  // still in flight
  EXPECT_TRUE(icons[2]->activeSelf());
  RunSeconds(1, kFrame);
  EXPECT_EQ(ticks.size(), 3u);
  EXPECT_EQ(finals.size(), 1u);
  for (auto& icon : icons) {
    EXPECT_FALSE(icon->activeSelf());
    // Landed icons go back under the animator's own layer, where the next burst finds them and the
    // other canvas is left uncluttered.
    EXPECT_EQ(icon->transform().parent(), &animator->references.DefaultLayer->transform());
  }
}

// Follows the last icon through its wait, start and landing with checks just before and just after
// each moment.
TEST_F(RewardAnimatorTest, TheTwentiethIconStartsOneSecondAfterTheFirst) {
  Burst(20);
  auto icons = ChildrenWith<ImageAnimationItem>(canvas);
  ASSERT_EQ(icons.size(), 20u);
  // Both icons scatter for 0.3 s first; index 19 then waits its stagger of 1.045 s, so it leaves
  // at 1.345 s.
  const float firstStart = 0.3f, lastStart = 0.3f + 1.045f;
  RunSeconds(firstStart + 0.05f, kFrame);
  // Taken after the scatter has ended, so this is the resting place the last icon must keep until
  // its turn.
  const Vector3 scattered = icons[19]->transform().position();
  EXPECT_FALSE(math::ApproxEqual(icons[0]->transform().position(), scattered, 1));  // the first is on its way
  // Runs to about 1.325 s, 0.02 s before the last icon leaves; the 0.04 s after that carry it just
  // past its start.
  RunSeconds(lastStart - 0.02f - (firstStart + 0.05f), kFrame);
  EXPECT_TRUE(math::ApproxEqual(icons[19]->transform().position(), scattered, 1e-3f));  // the last still waits
  RunSeconds(0.04f, kFrame);
  EXPECT_FALSE(math::ApproxEqual(icons[19]->transform().position(), scattered, 1));
  // Stops about two frames short of the landing at 1.345 + 0.32 = 1.665 s. The three frames that
  // follow take the time beyond it.
  RunSeconds(0.32f - 0.02f - 2 * kFrame, kFrame);
  EXPECT_TRUE(icons[19]->gameObject().activeSelf());  // flies 0.32 s
  RunSeconds(3 * kFrame, kFrame);
  EXPECT_FALSE(icons[19]->gameObject().activeSelf());
}

// Clearing must settle what is still owed, so that callers counting on the callbacks aren't left
// waiting. Two bursts overlap here to show that both are ended.
TEST_F(RewardAnimatorTest, ClearInMidBurstEndsItAtOnceWithEveryCallOnce) {
  Burst(5, 0, true, true, 7);
  Burst(2);
  RunSeconds(0.5f, kFrame);
  // The first landing would come at 1.0 s, so at half a second no tick has been given yet.
  ASSERT_EQ(ticks.size(), 0u);
  animator->Clear();
  // 5 + 2 icons give seven ticks, and the two bursts one final call apiece, all before another
  // frame runs.
  EXPECT_EQ(ticks.size(), 7u);
  EXPECT_EQ(finals.size(), 2u);
  EXPECT_EQ(animator->readyItemCount(), 7);
  EXPECT_EQ(animator->movingItemCount(), 0);
  EXPECT_EQ(animator->readyTextCount(), 1);
  EXPECT_EQ(animator->movingTextCount(), 0);
  EXPECT_EQ(animator->playingSequenceCount(), 0);
  // Long enough for both bursts to have finished normally; a sequence that survived the clear
  // would add calls here.
  RunSeconds(3, kFrame);
  EXPECT_EQ(ticks.size(), 7u);
  EXPECT_EQ(finals.size(), 2u);
  // Disabling the animator clears it too.
  Burst(3);
  animator->SetEnabled(false);
  // The three new icons bring the ticks from 7 to 10, and their burst brings the final calls from
  // 2 to 3.
  EXPECT_EQ(ticks.size(), 10u);
  EXPECT_EQ(finals.size(), 3u);
  EXPECT_EQ(animator->movingItemCount(), 0);
}

// With no amount or no steps there is nothing to animate, but the caller still gets its final
// call, at once and without a frame. Ticks would be wrong because no icon lands.
TEST_F(RewardAnimatorTest, NothingToFlyOnlyCallsTheFinalCall) {
  // qty, steps
  const std::pair<int, int> cases[] = {{0, 5}, {20, 0}, {20, -3}};
  for (auto [qty, steps] : cases) {
    finals.clear();
    animator->AnimateCurrency(qty, steps, origin, destination, {100, 100}, true, true, [this] { ticks.push_back(0); },
                              [this] { finals.push_back(0); });
    EXPECT_EQ(finals.size(), 1u) << qty << " " << steps;
    EXPECT_EQ(animator->playingSequenceCount(), 0);
    EXPECT_EQ(LayerChildren(), 2);  // nothing was made
  }
  // Checks that no tick was merely put off until later.
  RunSeconds(2, kFrame);
  EXPECT_TRUE(ticks.empty());
}

// With icons and text both off, the sequence would have no length of its own; the final call still
// waits one second, so it isn't made immediately.
TEST_F(RewardAnimatorTest, ABurstWithoutIconsOrTextStillTakesASecond) {
  Burst(5, 0, false, false);
  RunSeconds(0.9f, kFrame);
  EXPECT_TRUE(finals.empty());
  RunSeconds(0.2f, kFrame);
  ASSERT_EQ(finals.size(), 1u);
  // The call comes in the frame that reaches 1.0 s, which may be up to one frame late.
  EXPECT_NEAR(finals[0], 1.0, kFrame + 1e-4);
  EXPECT_TRUE(ticks.empty());
}

// The text is made and placed at once but stays hidden for the first half second, then rises and
// fades until the burst ends.
TEST_F(RewardAnimatorTest, TheAmountTextRisesHalfASecondIn) {
  Burst(1, 0, false, true, 35);
  ASSERT_EQ(animator->movingTextCount(), 1);
  auto texts = ChildrenWith<TextAnimatedItem>(canvas);
  ASSERT_EQ(texts.size(), 1u);  // it flies under the origin's root canvas
  TextAnimatedItem* text = texts[0];
  EXPECT_EQ(text->Text->text, "+ 35");
  const float y0 = text->transform().position().y;
  EXPECT_NEAR(y0, 300 + 100, 1e-3f);  // above the origin
  // 0.45 s is just before it appears. The next 0.5 s lead to about 0.95 s, in the middle of its
  // rise.
  RunSeconds(0.45f, kFrame);
  EXPECT_FALSE(text->gameObject().activeSelf());
  RunSeconds(0.5f, kFrame);
  EXPECT_TRUE(text->gameObject().activeSelf());
  // The rise must be well under way, by more than 50 units, and the fade must have begun.
  EXPECT_GT(text->transform().position().y, y0 + 50);
  EXPECT_LT(text->Text->color.a, 1);
  RunSeconds(1, kFrame);  // the burst ends at 1.5 s and parks it
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_EQ(animator->readyTextCount(), 1);
}

TEST_F(RewardAnimatorTest, DefaultOriginAndRootCanvas) {
  animator->SetDefaultOrigin({540, 960});
  EXPECT_TRUE(math::ApproxEqual(animator->references.DefaultOrigin->transform().position(), Vector3(540, 960, 0)));
  EXPECT_EQ(OldGenericRewardAnimator::FindRootCanvasTransform(&origin->transform()), &canvas->transform());
  // Without a canvas above it, a transform counts as its own root, and null gives null, so callers
  // get an answer in either case.
  GameObject* loose = world->CreateGameObject("Loose");
  EXPECT_EQ(OldGenericRewardAnimator::FindRootCanvasTransform(&loose->transform()), &loose->transform());
  EXPECT_EQ(OldGenericRewardAnimator::FindRootCanvasTransform(nullptr), nullptr);
  // No origin given: the icons start from DefaultOrigin.
  animator->AnimateCurrency(5, 1, nullptr, destination, {100, 100}, false, true, nullptr, nullptr);
  // A null origin must not cancel the burst, even with the callbacks missing too.
  EXPECT_EQ(animator->movingItemCount(), 1);
  EXPECT_EQ(OldGenericRewardAnimator::Instance(), animator);
  // A radius that means nothing scatters nowhere.
  for (float radius : {-5.0f, std::nanf("")}) {
    // A negative radius and one that is not a number are both stored as 0, which keeps bad
    // positions out of the scatter.
    animator->AnimateCurrency(5, 1, origin, destination, {100, 100}, false, true, nullptr, nullptr, 0, nullptr, radius);
    EXPECT_EQ(animator->references.CircleSize, 0) << radius;
  }
}

// The first animator keeps its place as the shared instance. The copy takes its whole game object
// with it, not just the component, which is why the handle is to the object.
TEST_F(RewardAnimatorTest, ASecondAnimatorRemovesItself) {
  GameObject* copy = world->CreateGameObject("Copy");
  Ref<GameObject> ref = copy;
  copy->AddComponent<OldGenericRewardAnimator>();
  // The removal is checked after a frame, not right after the component is added.
  RunFrames(1, kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(OldGenericRewardAnimator::Instance(), animator);
}

}  // namespace
}  // namespace bistro
