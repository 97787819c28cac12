/*
 * Plays tween sequences frame by frame and checks when their items fire, where the moved transform
 * stands, and when the sequence ends. A test builds a timeline on a box or coin, steps the world
 * with Frames(), and compares positions and recorded marks with values worked out by hand.
 * Callbacks made by Mark() append to one shared list, so the order of unrelated items shows up in
 * a single comparison. Frames last 0.1 s unless a test calls RunFrames itself, so an item due at
 * 0.35 s fires in frame 4. Tests that loop over cases must reset the marks and the frame origin
 * between runs.
 */
#include "engine/tween/sequence.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace bistro::testing {
namespace {

using tween::LoopType;

class SequenceTest : public TweenTest {
 protected:
  // "name@frame" (frames since `origin`), in the order things happened.
  std::function<void()> Mark(const std::string& name) {
    // The frame is read when the callback runs, not when Mark() is called, so the text records the
    // firing time. The name is copied because the lambda outlives the argument.
    return [this, name] { marks.push_back(name + "@" + std::to_string(Time::frameCount - origin)); };
  }
  // Call before building a case's sequence: the frame count runs on from the previous case, and
  // old marks would otherwise stay in the list.
  void Restart() {
    marks.clear();
    origin = Time::frameCount;
  }
  std::vector<std::string> marks;
  // Tests that play just one timeline leave this at 0 and so count from the world's first frame.
  int origin = 0;
};

// Covers ties at one time, times between frames, and items added out of time order.
TEST_F(SequenceTest, ItemsFireAtTheirExactTimesInTimelineOrder) {
  Transform& t = Make("Box");
  Vector3 atFirstCallback;
  auto seq = tween::NewSequence();
  // Added first, yet after A ends at 0.3: a leg that ends at a time goes before the rest.
  seq.InsertCallback(0.3f, [&] { atFirstCallback = t.position(); Mark("c0")(); })
      .Insert(0, tween::MoveX(t, 3, 0.3f).OnComplete(Mark("A")))      // 0    .. 0.3
      .AppendCallback(Mark("c1"))                                      // 0.3
      .Append(tween::MoveY(t, 2, 0.25f).OnComplete(Mark("B")))         // 0.3  .. 0.55
      .Join(tween::MoveZ(t, 1, 0.1f).OnComplete(Mark("C")))            // 0.3  .. 0.4
      .AppendInterval(0.2f)                                            // 0.55 .. 0.75
      .AppendCallback(Mark("c2"))                                      // 0.75
      .InsertCallback(0.35f, Mark("c3"))                               // 0.35
      .Insert(0.6f, tween::Scale(t, 2, 0.1f).OnComplete(Mark("D")))    // 0.6  .. 0.7
      .InsertCallback(0.3f, Mark("c4"))                                // 0.3
      .OnComplete(Mark("seq"));
  // B ends at 0.3 + 0.25 = 0.55 and the interval adds 0.2. The inserted items end earlier, so they
  // don't lengthen the timeline.
  EXPECT_NEAR(seq.Duration(), 0.75f, 1e-6);
  Frames(10);
  // Four items share 0.3: A's completion goes first, then the callbacks in the order they were
  // added. Frame 4 covers 0.3 to 0.4, so c3 at 0.35 precedes C at 0.4. B's end at 0.55 is reached
  // in frame 6, and c2 at 0.75 in frame 8, just before the sequence itself completes.
  const std::vector<std::string> expected = {"A@3", "c0@3", "c1@3", "c4@3", "c3@4", "C@4",
                                             "B@6", "D@7", "c2@8", "seq@8"};
  EXPECT_EQ(marks, expected);
  EXPECT_EQ(atFirstCallback, Vector3(3, 0, 0));  // A exactly at its end, B not begun
  EXPECT_EQ(t.position(), Vector3(3, 2, 1));
  EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(seq.IsActive());
}

// A callback appended after the calls under test marks where the timeline ends, which checks the
// reported duration against real playback.
TEST_F(SequenceTest, BuildingCallsPlaceItemsOnTheTimeline) {
  struct Case {
    const char* name;
    std::function<void(tween::Sequence&, Transform&)> build;  // then AppendCallback("end")
    float duration;
    float xAtFrame2;
  };
  // Frame 2 is time 0.2. A 0.3 s move to 3 has then reached 2, but it is still at 0 when an
  // interval of 0.2 is put in front of it. In the Join case the 0.2 s move is done, while the
  // joined 0.5 s leg sets the duration.
  const std::vector<Case> cases = {
      {"AppendInterval", [](tween::Sequence& s, Transform& t) { s.Append(tween::MoveX(t, 3, 0.3f)).AppendInterval(0.2f); },
       0.5f, 2},
      {"PrependInterval", [](tween::Sequence& s, Transform& t) { s.Append(tween::MoveX(t, 3, 0.3f)).PrependInterval(0.2f); },
       0.5f, 0},
      {"Join", [](tween::Sequence& s, Transform& t) { s.Append(tween::MoveX(t, 3, 0.2f)).Join(tween::MoveY(t, 1, 0.5f)); },
       0.5f, 3},
      {"Insert", [](tween::Sequence& s, Transform& t) { s.Insert(0.4f, tween::MoveX(t, 3, 0.3f)); }, 0.7f, 0},
      {"InsertCallback", [](tween::Sequence& s, Transform&) { s.InsertCallback(0.6f, [] {}); }, 0.6f, 0},
  };
  // The cases set no ease of their own, and the x values expected at frame 2 hold for linear
  // motion.
  tween::SetDefaultEase(Ease::Linear);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Transform& t = Make("Box");
    auto seq = tween::NewSequence();
    c.build(seq, t);
    seq.AppendCallback(Mark("end"));
    EXPECT_NEAR(seq.Duration(), c.duration, 1e-6);
    Frames(2);
    EXPECT_NEAR(t.position().x, c.xAtFrame2, 1e-4);
    Frames(8);
    // Adding 0.5 rounds to the nearest frame, so a float product slightly below a whole number
    // isn't cut to the frame before: 0.7 gives "end@7".
    EXPECT_EQ(marks, std::vector<std::string>{"end@" + std::to_string(static_cast<int>(c.duration * 10 + 0.5f))});
  }
}

// One frame of 0.3 s passes the joint at 0.5: the first leg is set to its
// end, the second starts there and moves on by the rest of the frame.
TEST_F(SequenceTest, ALegStartsWhereThePreviousOneEndedEvenMidFrame) {
  Transform& t = Make("Box");
  tween::NewSequence()
      .Append(tween::Move(t, {5, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(tween::Move(t, {5, 5, 0}, 0.5f).SetEase(Ease::Linear));
  RunFrames(2, 0.3f);
  // After 0.6 s the second leg has had 0.1 of its 0.5 s, a fifth of the way to y = 5.
  EXPECT_TRUE(math::ApproxEqual(t.position(), {5, 1, 0}));
  // The total is now 1.2 s, beyond the 1.0 s timeline; the position must stop exactly at the end
  // value.
  RunFrames(2, 0.3f);
  EXPECT_EQ(t.position(), Vector3(5, 5, 0));
}

// The middle leg takes no time but still has to write its value and complete, because the last leg
// starts from the 20 it leaves behind.
TEST_F(SequenceTest, AZeroDurationLegCompletesAtItsStart) {
  Transform& t = Make("Box");
  tween::NewSequence()
      .Append(tween::MoveX(t, 5, 0.5f))
      .Append(tween::MoveX(t, 20, 0).OnComplete(Mark("jump")))
      .Append(tween::MoveX(t, 0, 0.5f).SetEase(Ease::Linear));
  Frames(5);
  // At 0.5 s the first leg ends, the jump completes and the last leg begins with no time left in
  // the frame, so x is still exactly 20.
  EXPECT_EQ(marks, std::vector<std::string>{"jump@5"});
  EXPECT_EQ(t.position().x, 20);
  Frames(1);
  // One fifth of the way from 20 back to 0. Had the last leg taken its start from the first leg's
  // 5, this would be 4.
  EXPECT_NEAR(t.position().x, 16, 1e-4);
  Frames(4);
  EXPECT_EQ(t.position().x, 0);
}

// The callback sits at the end of a pass, so its count shows which passes fire callbacks.
TEST_F(SequenceTest, LoopsRestartOrYoyoWithCallbacksOnForwardPassesOnly) {
  struct Case {
    LoopType type;
    int loops;
    float xAtFrame7;
    float xAtEnd;
    int calls;
    int endFrame;
  };
  // One pass lasts 5 frames, so frame 7 is 0.2 s into the second pass: a restart has climbed again
  // to 4, a yoyo has come back from 10 to 6. Three restarts end at frame 15 with 3 calls; two yoyo
  // passes end at frame 10 at x = 0 with 1 call, as the way back fires none.
  for (const Case& c : {Case{LoopType::Restart, 3, 4, 10, 3, 15}, Case{LoopType::Yoyo, 2, 6, 0, 1, 10}}) {
    SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
    Transform& t = Make("Box");
    int calls = 0;
    int endFrame = 0;
    auto seq = tween::NewSequence()
                   .Append(tween::MoveX(t, 10, 0.5f).SetEase(Ease::Linear))
                   .AppendCallback([&] { ++calls; })
                   .SetLoops(c.loops, c.type)
                   .OnComplete([&] { endFrame = Time::frameCount; });
    // The frame count isn't reset between the two cases, so the end is measured from here.
    const int startFrame = Time::frameCount;
    Frames(7);
    EXPECT_NEAR(t.position().x, c.xAtFrame7, 1e-3);
    Frames(10);
    EXPECT_EQ(t.position().x, c.xAtEnd);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(endFrame - startFrame, c.endFrame);
    EXPECT_FALSE(seq.IsActive());
  }
}

// A looping sequence is used as one leg of another, and its loops count towards the parent's
// length.
TEST_F(SequenceTest, NestedSequencesLoopInsideTheirParent) {
  Transform& t = Make("Box");
  auto hop = tween::NewSequence()
                 .Append(tween::MoveY(t, 1, 0.2f))
                 .Append(tween::MoveY(t, 0, 0.2f))
                 .AppendCallback(Mark("hop"))
                 .SetLoops(2);
  auto outer = tween::NewSequence().Append(tween::MoveX(t, 1, 0.2f)).Append(hop).AppendCallback(Mark("outer"));
  // 0.2 for the move plus two hops of 0.4.
  EXPECT_NEAR(outer.Duration(), 1.0f, 1e-6);
  Frames(4);
  // Frame 4 is 0.2 s into the first hop, where the upward leg ends.
  EXPECT_NEAR(t.position().y, 1, 1e-5);
  Frames(4);
  EXPECT_NEAR(t.position().y, 1, 1e-5);  // the second hop at its top
  Frames(3);
  // The inner callback fires once per loop, at 0.2 + 0.4 = 0.6 and at 1.0. At 1.0 the nested item
  // goes before the parent's own callback.
  EXPECT_EQ(marks, (std::vector<std::string>{"hop@6", "hop@10", "outer@10"}));
  EXPECT_EQ(t.position(), Vector3(1, 0, 0));
  EXPECT_FALSE(hop.IsActive());
}

// The sequence is stopped at half of its first leg, by its handle, by its target, or together with
// everything else.
TEST_F(SequenceTest, KillEndsTheWholeSequenceWithOrWithoutCompleting) {
  struct Case {
    const char* name;
    std::function<void(tween::Sequence&, Transform&)> kill;
    std::vector<std::string> marks;
    Vector3 position;
  };
  // Completing runs the remaining items in timeline order, all in frame 5, and doesn't repeat
  // "half", which has already fired. Both counting calls expect 1: two legs on the same target
  // still count as one sequence.
  const std::vector<Case> cases = {
      {"Kill", [](tween::Sequence& s, Transform&) { s.Kill(); }, {"half@5"}, {5, 0, 0}},
      {"KillComplete", [](tween::Sequence& s, Transform&) { s.Kill(true); },
       {"half@5", "x@5", "y@5", "end@5", "seq@5"}, {10, 3, 0}},
      {"KillALegsTarget", [](tween::Sequence&, Transform& t) { EXPECT_EQ(tween::Kill(t), 1); }, {"half@5"}, {5, 0, 0}},
      {"KillAllComplete", [](tween::Sequence&, Transform&) { EXPECT_EQ(tween::KillAll(true), 1); },
       {"half@5", "x@5", "y@5", "end@5", "seq@5"}, {10, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Transform& t = Make("Box");
    auto seq = tween::NewSequence()
                   .Append(tween::MoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete(Mark("x")))
                   .InsertCallback(0.5f, Mark("half"))
                   .Append(tween::MoveY(t, 3, 1).OnComplete(Mark("y")))
                   .AppendCallback(Mark("end"))
                   .OnComplete(Mark("seq"));
    Frames(5);
    c.kill(seq, t);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(tween::IsTweening(t));
    // Runs well past the 2 s timeline, so a leg or callback that survived the kill would show up.
    Frames(25);
    EXPECT_EQ(marks, c.marks);
    EXPECT_TRUE(math::ApproxEqual(t.position(), c.position));
  }
}

// The sequence is made without naming an owner, so it has to end because the object its legs move
// is gone. Neither "landed" nor "seq" may be marked.
TEST_F(SequenceTest, ADestroyedOwnerEndsTheSequenceQuietly) {
  struct Case {
    const char* name;
    bool immediateInCallback;
    std::vector<std::string> marks;
  };
  // The y leg starts within frame 3, straight after the callback, so its first update is marked
  // there with no time elapsed.
  const std::vector<Case> cases = {
      // Destroy waits for the end of frame 5; the leg still plays in it.
      {"DestroyMidLeg", false, {"up@3", "y@3", "y@4", "y@5"}},
      // Gone before the next leg begins: it never writes to the freed transform.
      {"DestroyImmediateInACallback", true, {"up@3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Transform& t = Make("Coin");
    GameObject* coin = &t.gameObject();
    auto seq = tween::NewSequence()
                   .Append(tween::MoveX(t, 1, 0.3f))
                   .AppendCallback([&] {
                     Mark("up")();
                     // Destroys the target while the sequence is in the middle of a step, between
                     // two of its items.
                     if (c.immediateInCallback) world->DestroyImmediate(coin);
                   })
                   .Append(tween::MoveY(t, 1, 0.3f).OnUpdate(Mark("y")))
                   .AppendCallback(Mark("landed"))
                   .OnComplete(Mark("seq"));
    Frames(4);
    // In the immediate case the object no longer exists here, so the pointer must not be used.
    if (!c.immediateInCallback) world->Destroy(coin);
    Frames(10);
    EXPECT_EQ(marks, c.marks);
    EXPECT_FALSE(seq.IsActive());
  }
}

// A refused call logs a message and leaves both the sequence and the tween as they were.
TEST_F(SequenceTest, BuildingIsRefusedOncePlayingOrTwice) {
  LogCapture log;
  Transform& t = Make("Box");
  auto leg = tween::MoveX(t, 1, 0.5f);
  auto seq = tween::NewSequence(t.gameObject()).Append(leg);
  auto other = tween::NewSequence().Append(leg);
  EXPECT_TRUE(log.Contains("Sequence Append: a tween of 'Box' already belongs to a sequence; nothing is added"));
  EXPECT_NEAR(other.Duration(), 0, 1e-9);
  // One step is enough for the sequence to count as playing, which closes it to further building.
  Frames(1);
  auto late = tween::MoveY(t, 2, 0.2f).SetEase(Ease::Linear);
  seq.Append(late);
  EXPECT_TRUE(log.Contains("Sequence Append: a sequence of 'Box' is already playing or nested; nothing is added"));
  leg.Kill();
  EXPECT_TRUE(log.Contains("tween Kill: a tween of 'Box' plays inside a sequence; control the sequence instead"));
  // The refused kill has no effect: the leg is 0.1 s into its 0.5 s and goes on inside its
  // sequence.
  EXPECT_TRUE(leg.IsActive());
  Frames(2);
  EXPECT_EQ(t.position().y, 2);  // the refused leg ran on its own
  EXPECT_FALSE(late.IsActive());
}

// The coin flight: the first legs move the coin's world position per axis
// while its parent (the pocket) keeps moving; the last leg moves its local
// position to the pocket's centre, read when that leg starts, so it homes in
// on the moving pocket. Three coins fly at once; one is destroyed mid-flight.
class Pocket : public Component {
  BISTRO_COMPONENT(Pocket)
 public:
  template <class V>
  void Fields(V&) {}
  // Moves 0.2 along x per 0.1 s frame. Coins are children, so this shifts them too, before their
  // tweens write a position in the same frame.
  void Update() override { transform().Translate({2 * Time::deltaTime, 0, 0}); }
};
BISTRO_COMPONENT_IMPL(Pocket)

TEST_F(SequenceTest, CoinFlightEndsInTheMovingPocket) {
  Transform& pocket = Make("Pocket", {0, 5, 10});
  pocket.gameObject().AddComponent<Pocket>();
  std::vector<Transform*> coins;
  // -1 stands for a coin whose last callback hasn't run.
  std::vector<int> arrivedAt(3, -1);
  std::vector<Vector3> localWhenArrived(3);
  for (int k = 0; k < 3; ++k) {
    Transform& coin = Make("Coin" + std::to_string(k), {0, 0, 0}, &pocket);
    coins.push_back(&coin);
    // The up and down y legs fill the same 0.6 s as x and z. The inserted leg doesn't move the
    // timeline's end, so the local leg is appended at 0.6 and ends at 1.0. With delays of 0, 0.2
    // and 0.4 s, the arrivals fall on frames 10, 12 and 14.
    tween::NewSequence(coin.gameObject())
        .Append(tween::MoveX(coin, 3, 0.6f).SetEase(Ease::OutQuad))
        .Join(tween::MoveZ(coin, 4, 0.6f).SetEase(Ease::InQuad))
        .Join(tween::MoveY(coin, 2, 0.3f).SetEase(Ease::OutQuad))
        .Insert(0.3f, tween::MoveY(coin, 1, 0.3f).SetEase(Ease::InQuad))
        .Append(tween::LocalMove(coin, {0, 0, 0}, 0.4f).SetEase(Ease::InQuad))
        .AppendCallback([&, k, c = &coin] {
          arrivedAt[k] = Time::frameCount;
          localWhenArrived[k] = c->localPosition();
        })
        .SetDelay(0.2f * k);
  }
  Transform& first = *coins[0];
  Frames(3);  // top of the hop
  EXPECT_NEAR(first.position().y, 2, 1e-4);
  EXPECT_NEAR(first.position().z, 4 * Evaluate(Ease::InQuad, 0.5f), 1e-4);
  world->Destroy(&coins[1]->gameObject());  // flying since frame 2
  Frames(3);  // the world legs end exactly where they were sent
  EXPECT_TRUE(math::ApproxEqual(first.position(), {3, 1, 4}));
  // At frame 6 the pocket is at x = 1.2, so the local leg starts from (1.8, -4, -6).
  const Vector3 localStart = first.localPosition();
  EXPECT_TRUE(math::ApproxEqual(localStart, Vector3{3, 1, 4} - pocket.position()));
  Frames(2);  // half-way through the local leg, with the pocket 0.4 further on
  // InQuad at 0.5 is 0.25, so three quarters of the starting offset remain. The pocket's own
  // motion doesn't enter, since the leg works in local space.
  EXPECT_TRUE(math::ApproxEqual(first.localPosition(), localStart * (1 - Evaluate(Ease::InQuad, 0.5f))));
  Frames(2);
  EXPECT_EQ(arrivedAt[0], 10);
  EXPECT_EQ(localWhenArrived[0], Vector3(0, 0, 0));
  EXPECT_TRUE(math::ApproxEqual(first.position(), pocket.position()));
  Frames(6);
  // The destroyed coin would have arrived at frame 12, so by frame 16 its callback has had its
  // chance to fire.
  EXPECT_EQ(arrivedAt[1], -1);
  EXPECT_EQ(arrivedAt[2], 14);
  EXPECT_EQ(localWhenArrived[2], Vector3(0, 0, 0));
  EXPECT_EQ(first.localPosition(), Vector3(0, 0, 0));  // it rides along in the pocket
  // 16 frames of 0.2 each.
  EXPECT_TRUE(math::ApproxEqual(pocket.position(), {3.2f, 5, 10}));
}

}  // namespace
}  // namespace bistro::testing
