/*
 * Exercises the tween calls a game uses, from factories and chained settings to handles and kills,
 * by stepping a world and reading back what the tweens wrote. The usual path is to make a target,
 * start a tween on it, run frames of 0.1 s and compare; a linear 0 to 10 move over 1 s therefore
 * gains 1 per frame. Values on the way are compared with a tolerance, while many end values must
 * match exactly. The last test stands apart from the fixture because it needs no world to exist.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tween_fixture.h"

namespace bistro::testing {
namespace {

using tween::LoopType;
using tween::RotateMode;

TEST_F(TweenTest, LinearMoveIsHalfwayAtHalfTimeAndExactlyAtTheEnd) {
  Transform& t = Make("Box");
  int completed = 0;
  auto h = tween::Move(t, {10, -4, 2}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Frames(5);
  EXPECT_NEAR(t.position().x, 5, 1e-4);
  EXPECT_NEAR(t.position().y, -2, 1e-4);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completed, 0);
  Frames(5);
  EXPECT_EQ(t.position(), Vector3(10, -4, 2));
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(completed, 1);
  // An ended tween must let go of its target: a late write would pull the box back from here to
  // the end value, and a second completion would show in the counter.
  t.SetPosition({1, 1, 1});
  Frames(3);
  EXPECT_EQ(t.position(), Vector3(1, 1, 1));
  EXPECT_EQ(completed, 1);
}

// Every transform kind lands exactly on its end, in its own space, under a
// parent that is moved, turned and scaled so that world and local differ.
TEST_F(TweenTest, TransformKindsEndOnTheirValues) {
  // Each case pairs a factory with a check of the space it works in. World-space kinds are read
  // through the parent and compared approximately; local positions and scales must match exactly.
  struct Case {
    const char* name;
    std::function<tween::Tween(Transform&)> make;
    std::function<void(const Transform&)> check;
  };
  const std::vector<Case> cases = {
      {"Move", [](Transform& t) { return tween::Move(t, {1, 2, 3}, 1); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.position(), {1, 2, 3})); }},
      {"MoveX", [](Transform& t) { return tween::MoveX(t, 7, 1); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.position(), {7, 1, 1})); }},
      {"MoveY", [](Transform& t) { return tween::MoveY(t, 7, 1); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.position(), {1, 7, 1})); }},
      {"MoveZ", [](Transform& t) { return tween::MoveZ(t, 7, 1); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.position(), {1, 1, 7})); }},
      {"LocalMove", [](Transform& t) { return tween::LocalMove(t, {1, 2, 3}, 1); },
       [](const Transform& t) { EXPECT_EQ(t.localPosition(), Vector3(1, 2, 3)); }},
      {"LocalMoveX", [](Transform& t) { return tween::LocalMoveX(t, 5, 1); },
       [](const Transform& t) { EXPECT_EQ(t.localPosition().x, 5); }},
      {"LocalMoveY", [](Transform& t) { return tween::LocalMoveY(t, 5, 1); },
       [](const Transform& t) { EXPECT_EQ(t.localPosition().y, 5); }},
      {"LocalMoveZ", [](Transform& t) { return tween::LocalMoveZ(t, 5, 1); },
       [](const Transform& t) { EXPECT_EQ(t.localPosition().z, 5); }},
      {"Rotate", [](Transform& t) { return tween::Rotate(t, {0, 90, 0}, 1); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.rotation(), math::Euler(0, 90, 0))); }},
      {"LocalRotate", [](Transform& t) { return tween::LocalRotate(t, {30, 0, 0}, 1); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.localRotation(), math::Euler(30, 0, 0))); }},
      {"LocalRotateFull", [](Transform& t) { return tween::LocalRotate(t, {0, 720, 0}, 1, RotateMode::Full); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.localRotation(), math::kIdentity)); }},
      {"RotateQuaternion", [](Transform& t) { return tween::RotateQuaternion(t, math::Euler(0, 0, 45), 1); },
       [](const Transform& t) { EXPECT_TRUE(math::ApproxEqual(t.rotation(), math::Euler(0, 0, 45))); }},
      {"ScaleVector", [](Transform& t) { return tween::Scale(t, {1, 2, 3}, 1); },
       [](const Transform& t) { EXPECT_EQ(t.localScale(), Vector3(1, 2, 3)); }},
      {"ScaleUniform", [](Transform& t) { return tween::Scale(t, 0.5f, 1); },
       [](const Transform& t) { EXPECT_EQ(t.localScale(), Vector3(0.5f)); }},
  };
  Transform& parent = Make("Parent", {10, 0, -3});
  parent.SetLocalEulerAngles({0, 30, 0});
  parent.SetLocalScale({2, 2, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at world (1, 1, 1), so a single-axis world move must keep the other two at 1: MoveX
    // to 7 gives (7, 1, 1) although the parent's axes are turned by 30 degrees.
    Transform& t = Make(c.name, {1, 1, 1}, &parent);
    auto h = c.make(t);
    Frames(5);
    // At 0.5 s of 1 s the tween must still be live; otherwise one that jumped straight to its end
    // would pass the final check.
    EXPECT_TRUE(h.IsActive());
    Frames(5);
    EXPECT_FALSE(h.IsActive());
    c.check(t);
  }
}

TEST_F(TweenTest, EasingShapesTheProgressAndOneDefaultServesTheGame) {
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce, Ease::InElastic}) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    Transform& t = Make("Box");
    tween::MoveX(t, 10, 1).SetEase(ease);
    Frames(3);
    // The expected value comes from Evaluate itself, so this proves that the tween applies the
    // chosen curve, not that the curve's formula is right. InQuad, for example, gives 10 x 0.3 x
    // 0.3 = 0.9.
    EXPECT_NEAR(t.position().x, 10 * Evaluate(ease, 0.3f), 1e-3);
  }
  Transform& byDefault = Make("Default");
  tween::MoveX(byDefault, 10, 1);
  // Changed after the first tween is made but before any frame runs. That tween still follows
  // OutQuad and reaches 5.1 at 0.3 s, while the later one reaches 0.9, so the default is taken
  // when a tween is created, not when it starts.
  tween::SetDefaultEase(Ease::InQuad);
  Transform& afterChange = Make("AfterChange");
  tween::MoveX(afterChange, 10, 1);
  Frames(3);
  EXPECT_NEAR(byDefault.position().x, 10 * Evaluate(Ease::OutQuad, 0.3f), 1e-3);
  EXPECT_NEAR(afterChange.position().x, 10 * Evaluate(Ease::InQuad, 0.3f), 1e-3);
}

// World::Step makes deltaTime = frame * timeScale; unscaled tweens use the real frame.
TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensOnly) {
  Transform& scaled = Make("Scaled");
  Transform& unscaled = Make("Unscaled");
  tween::MoveX(scaled, 10, 1).SetEase(Ease::Linear);
  tween::MoveX(unscaled, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
  Time::timeScale = 0;
  Frames(5);
  EXPECT_EQ(scaled.position().x, 0);
  EXPECT_NEAR(unscaled.position().x, 5, 1e-4);
  // One frame now counts as 0.2 s of game time, taking the scaled tween from 0 to 2; the unscaled
  // one gains its usual 1 and goes from 5 to 6.
  Time::timeScale = 2;
  Frames(1);
  EXPECT_NEAR(scaled.position().x, 2, 1e-4);
  EXPECT_NEAR(unscaled.position().x, 6, 1e-4);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
  Transform& t = Make("Box");
  std::vector<int> startedAt;
  auto h = tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
    startedAt.push_back(Time::frameCount);
  });
  Frames(2);
  t.SetPosition({4, 0, 0});  // the game moved it during the delay
  Frames(2);
  EXPECT_EQ(t.position().x, 4);
  EXPECT_TRUE(startedAt.empty());
  Frames(1);  // 0.5 s: starts, no progress yet
  EXPECT_EQ(startedAt, std::vector<int>{5});
  EXPECT_NEAR(t.position().x, 4, 1e-4);
  Frames(5);
  // The start was read as 4 when the delay ran out, so half of the remaining 6 units gives 4 + 3 =
  // 7. A start read at creation would give 5.
  EXPECT_NEAR(t.position().x, 7, 1e-4);
  Frames(5);
  EXPECT_EQ(t.position().x, 10);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(startedAt.size(), 1u);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  struct Case {
    int loops;
    LoopType type;
    std::vector<float> xAfterEachFrame;  // frames of 0.1 s, 1 s per loop, 0 -> 10 linear
    bool activeAtEnd;
  };
  const std::vector<Case> cases = {
      {2, LoopType::Restart, {1, 5, 9, 1, 5, 9, 10, 10}, false},
      {2, LoopType::Yoyo, {1, 5, 9, 9, 5, 1, 0, 0}, false},
      {3, LoopType::Yoyo, {1, 5, 9, 9, 5, 1, 1, 5, 9, 10}, false},
      {-1, LoopType::Restart, {1, 5, 9, 1, 5, 9, 1, 5}, true},
  };
  // Sampled at 0.1, 0.5, 0.9, 1.1, 1.5, 1.9, 2.1 (or 2.0), ... seconds.
  const std::vector<int> framesBetween = {1, 4, 4, 2, 4, 4, 2, 4, 4, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
    Transform& t = Make("Box");
    auto h = tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    for (size_t k = 0; k < c.xAfterEachFrame.size(); ++k) {
      int frames = framesBetween[k];
      // Past the last loop's end the samples are taken at the end itself.
      if (c.loops == 2 && k == 6) frames = 1;
      Frames(frames);
      EXPECT_NEAR(t.position().x, c.xAfterEachFrame[k], 1e-3) << "sample " << k;
    }
    EXPECT_EQ(h.IsActive(), c.activeAtEnd);
    // Ends the endless case, which is still running; for the finite cases the handle is already
    // inert and this does nothing.
    h.Kill();
  }
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStartCapturedAtStart) {
  Transform& t = Make("Box", {1, 2, 3});
  tween::Move(t, {1, 0, -1}, 1).SetRelative().SetDelay(0.2f);
  // Moved during the delay, so the offset is added to (5, 5, 5) and gives (6, 5, 4). Adding it to
  // the position at creation would give (2, 2, 2).
  t.SetPosition({5, 5, 5});
  Frames(15);
  EXPECT_TRUE(math::ApproxEqual(t.position(), {6, 5, 4}));

  float volume = 0.25f;
  tween::To<float>(t.gameObject(), [&] { return volume; }, [&](float v) { volume = v; }, 0.5f, 1).SetRelative();
  Transform& spinner = Make("Spinner");
  // Full mode matters here: by the short way a turn of 360 degrees is no turn at all, and the
  // half-way check at 180 degrees would fail.
  tween::Rotate(spinner, {0, 360, 0}, 1, RotateMode::Full).SetRelative().SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(math::Angle(spinner.rotation(), math::Euler(0, 180, 0)), 0, 1e-2);
  Frames(5);
  EXPECT_EQ(volume, 0.75f);
}

// 350 -> 10 degrees: the short way passes 0; the full way passes 180.
TEST_F(TweenTest, RotationTakesTheShortWayUnlessFull) {
  struct Case {
    RotateMode mode;
    float yAtHalf;
  };
  for (const Case& c : {Case{RotateMode::Shortest, 0}, Case{RotateMode::Full, 180}}) {
    SCOPED_TRACE(c.mode == RotateMode::Shortest ? "shortest" : "full");
    Transform& t = Make("Door");
    t.SetEulerAngles({0, 350, 0});
    tween::Rotate(t, {0, 10, 0}, 1, c.mode).SetEase(Ease::Linear);
    float farthest = 0;  // from the half-way angle, over the whole turn
    for (int f = 1; f <= 10; ++f) {
      Frames(1);
      const float y = t.eulerAngles().y;
      // Both ends lie 10 degrees from 0, so on the short way no frame may be farther off than
      // that. This catches a turn that goes the long way round between the samples.
      if (c.mode == RotateMode::Shortest) farthest = std::max(farthest, std::fabs(math::DeltaAngle(0, y)));
      if (f == 5) {
        EXPECT_NEAR(std::fabs(math::DeltaAngle(c.yAtHalf, y)), 0, 1e-2);
      }
    }
    if (c.mode == RotateMode::Shortest) {
      EXPECT_LE(farthest, 10.01f);
    }
    EXPECT_TRUE(math::ApproxEqual(t.rotation(), math::Euler(0, 10, 0)));
  }
}

TEST_F(TweenTest, GetterSetterAndValueTweensReachTheirEnds) {
  // The panel is only the owner the tweens are tied to; the animated values are locals, reached
  // through the getters and setters.
  Object& owner = Make("Panel").gameObject();
  float f = 1;
  Vector2 anchored{0, 0};
  Vector3 v{1, 1, 1};
  Color tint{1, 0, 0, 1};
  Color label{0.2f, 0.4f, 0.6f, 0};
  std::vector<float> values;
  tween::To(owner, [&] { return f; }, [&](float x) { f = x; }, 3.0f, 1);
  tween::To<Vector2>(owner, [&] { return anchored; }, [&](Vector2 x) { anchored = x; }, Vector2{100, -50}, 1);
  tween::To(owner, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{0, 2, 4}, 1);
  tween::To<Color>(owner, [&] { return tint; }, [&](Color c) { tint = c; }, Color{0, 1, 0, 0.5f}, 1);
  tween::Fade(owner, [&] { return label; }, [&](Color c) { label = c; }, 1.0f, 1).SetEase(Ease::Linear);
  tween::Value(owner, 10.0f, 20.0f, 1, [&](float x) { values.push_back(x); }).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(label.a, 0.5f, 1e-4);
  EXPECT_EQ(label.r, 0.2f);  // a fade leaves the colour itself alone
  Frames(5);
  EXPECT_EQ(f, 3.0f);
  EXPECT_EQ(anchored, Vector2(100, -50));
  EXPECT_EQ(v, Vector3(0, 2, 4));
  EXPECT_EQ(tint, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(label, (Color{0.2f, 0.4f, 0.6f, 1}));
  // The setter runs once per frame and not at creation: ten calls, the first with 11 after 0.1 s
  // and the last with exactly 20. The start value 10 itself is not reported.
  ASSERT_EQ(values.size(), 10u);
  EXPECT_NEAR(values.front(), 11, 1e-4);
  EXPECT_EQ(values.back(), 20);
}

TEST_F(TweenTest, AHandleToAnEndedTweenIsInert) {
  Transform& t = Make("Box");
  auto old = tween::MoveX(t, 1, 0.1f);
  Frames(1);
  ASSERT_FALSE(old.IsActive());
  // The freed slot is reused; the old handle must not reach the new tween.
  auto fresh = tween::MoveX(t, 5, 1).SetEase(Ease::Linear);
  // Each of these calls would spoil the result if it reached the new tween: Kill, Pause or the 3 s
  // delay would leave x at 1, and Complete would put it at 5. Untouched, it is half-way from 1 to
  // 5, at 3.
  old.Kill();
  old.Pause();
  old.SetDelay(3).SetEase(Ease::InBounce).SetLoops(4);
  old.Complete();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  Frames(5);
  EXPECT_NEAR(t.position().x, 1 + 4 * 0.5f, 1e-4);
  // A default-constructed handle belongs to no tween and must accept calls just as quietly as a
  // stale one.
  tween::Tween none;
  none.Kill(true);
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  // One row per way of ending a tween at its half-way point: x is 5 where it simply stops and 10
  // where it is completed, and only the latter runs OnComplete.
  struct Case {
    const char* name;
    std::function<void(tween::Tween&, Transform&)> end;
    float x;
    int completions;
  };
  const std::vector<Case> cases = {
      {"Kill", [](tween::Tween& h, Transform&) { h.Kill(); }, 5, 0},
      {"KillComplete", [](tween::Tween& h, Transform&) { h.Kill(true); }, 10, 1},
      {"Complete", [](tween::Tween& h, Transform&) { h.Complete(); }, 10, 1},
      {"KillTargetTransform", [](tween::Tween&, Transform& t) { EXPECT_EQ(tween::Kill(t), 1); }, 5, 0},
      {"KillTargetObject", [](tween::Tween&, Transform& t) { EXPECT_EQ(tween::Kill(t.gameObject(), true), 1); }, 10, 1},
      {"KillById", [](tween::Tween&, Transform&) { EXPECT_EQ(tween::Kill("slide"), 1); }, 5, 0},
      {"KillAll", [](tween::Tween&, Transform&) { EXPECT_EQ(tween::KillAll(true), 1); }, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make("Box");
    int completions = 0;
    // Every row reuses the id "slide", and the kill calls expect a count of 1, so each row must
    // leave no live tween behind for the next.
    auto h = tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetId("slide").OnComplete([&] { ++completions; });
    Frames(5);
    EXPECT_TRUE(tween::IsTweening(t));
    c.end(h, t);
    EXPECT_FALSE(h.IsActive());
    // The tween was started on the transform but is also found through its game object, so both
    // forms are asked: one before the end, one after.
    EXPECT_FALSE(tween::IsTweening(t.gameObject()));
    // A tween that was still running would reach 8 in these frames, so an unchanged x shows that
    // it really stopped.
    Frames(3);
    EXPECT_NEAR(t.position().x, c.x, 1e-4);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
  Transform& t = Make("Box");
  auto h = tween::MoveX(t, 10, 1).SetEase(Ease::Linear);
  Frames(2);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  Frames(3);
  EXPECT_NEAR(t.position().x, 2, 1e-4);
  h.Play();
  EXPECT_TRUE(h.IsPlaying());
  Frames(3);
  // Three paused frames add nothing: 0.2 s before and 0.3 s after the pause give 5. Had time run
  // on during the pause, x would be 8.
  EXPECT_NEAR(t.position().x, 5, 1e-4);
}

TEST_F(TweenTest, ADestroyedOwnerEndsItsTweensQuietly) {
  Transform& t = Make("Coin");
  GameObject& panel = Make("Panel").gameObject();
  Transform& bare = Make("Bare");  // no callbacks: the frame loop's short path
  int updates = 0, completions = 0, sets = 0;
  // Three kinds of owner link are covered: a transform tween with callbacks, a getter and setter
  // tween owned by a game object, and a plain transform tween.
  auto move = tween::MoveX(t, 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  auto fade = tween::To<float>(panel, [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1);
  auto slide = tween::MoveZ(bare, 10, 1);
  Frames(3);
  EXPECT_EQ(updates, 3);
  world->Destroy(&t.gameObject());
  world->Destroy(&panel);
  world->Destroy(&bare.gameObject());
  Frames(1);  // destroyed at the end of this frame; the tweens wrote once more before
  // From here on t, panel and bare refer to destroyed objects, so only the counters and handles
  // may be read.
  const int setsBefore = sets;
  Frames(10);
  // Three updates before Destroy and one in the frame that carried it out; the ten frames after
  // that add none, and losing the owner does not count as completion.
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(slide.IsActive());
}

TEST_F(TweenTest, BadArgumentsAreReportedAndCorrected) {
  // Must exist before the calls below, since it is what records their messages. The full wording
  // is compared, including the target's name, so a change to a log text has to be made here too.
  LogCapture log;
  Transform& t = Make("Crate");
  auto instant = tween::MoveX(t, 3, -1);
  EXPECT_TRUE(log.Contains("tween::MoveX: duration -1.000000 s for 'Crate' is not a duration; it ends at once"));
  auto none = tween::MoveY(t, std::nanf(""), 1);
  EXPECT_TRUE(log.Contains("tween::MoveY: the end value for 'Crate' is not a number; no tween is made"));
  EXPECT_FALSE(none.IsActive());
  auto once = tween::MoveZ(t, 4, 0.5f).SetLoops(0);
  EXPECT_TRUE(log.Contains("tween SetLoops: 0 loops on a tween of 'Crate'; it plays once (use -1 for forever)"));
  auto empty = tween::To<float>(t, nullptr, [](float) {}, 1.0f, 1);
  EXPECT_TRUE(log.Contains("tween::To: the getter or setter for 'Crate' is empty; no tween is made"));
  EXPECT_FALSE(empty.IsActive());
  Frames(1);
  // With a duration of -1 the tween is still made and reaches its end value in the first frame,
  // unlike the NaN end value and the empty getter, which give inert handles.
  EXPECT_EQ(t.position().x, 3);
  EXPECT_FALSE(instant.IsActive());
  Frames(5);
  EXPECT_EQ(t.position().z, 4);
  EXPECT_FALSE(once.IsActive());
}

// A plain TEST, because the fixture would create a world and the factories would then succeed.
TEST(TweenWithoutWorld, FactoriesSayWhyAndGiveInertHandles) {
  // Stops the test if an earlier one left its world behind, as the checks below would then fail
  // for the wrong reason.
  ASSERT_EQ(World::Current(), nullptr);
  LogCapture log;
  Object owner;
  float x = 0;
  auto h = tween::Value(owner, 0.0f, 1.0f, 1, [&](float v) { x = v; });
  auto s = tween::NewSequence();
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(s.IsActive());
  // The bare Object has no name to quote, so the message falls back to "an object".
  EXPECT_TRUE(log.Contains("tween::Value: no world exists; no tween is made for an object"));
  EXPECT_EQ(tween::KillAll(), 0);
}

}  // namespace
}  // namespace bistro::testing
