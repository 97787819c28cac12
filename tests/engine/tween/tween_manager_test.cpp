/*
 * Checks when the tween manager steps its tweens within a frame, and that its bookkeeping holds
 * while callbacks change it. Tweens are made and killed through the public functions and handles,
 * and the manager is asked for its active count. The callback tests change the set of tweens in
 * the middle of a step, where a tween could be run twice, completed twice or skipped. The last
 * test makes handles go stale and checks that they can't reach newer tweens.
 */
#include "engine/tween/tween_manager.h"

#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace bistro::testing {
namespace {

// Starts a tween in its first Update and records x in every LateUpdate.
class Probe : public Component {
  BISTRO_COMPONENT(Probe)
 public:
  template <class V>
  void Fields(V&) {}
  void Update() override {
    // Update runs in each frame, but a single tween is wanted.
    if (made) return;
    made = true;
    tween::MoveX(transform(), 10, 1).SetEase(Ease::Linear);
  }
  // Reads the position after the frame's tween step, so the order of the phases shows in the
  // values.
  void LateUpdate() override { seen.push_back(transform().position().x); }
  bool made = false;
  std::vector<float> seen;
};
BISTRO_COMPONENT_IMPL(Probe)

TEST_F(TweenTest, TweensAdvanceAfterUpdateAndBeforeLateUpdate) {
  Probe* probe = Make("Probe").gameObject().AddComponent<Probe>();
  Frames(3);
  ASSERT_EQ(probe->seen.size(), 3u);
  // The tween made in this frame's Update has already moved 0.1 of the way to 10. If tweens were
  // stepped after LateUpdate, the first value would be 0.
  EXPECT_NEAR(probe->seen[0], 1, 1e-4);
  EXPECT_NEAR(probe->seen[2], 3, 1e-4);
  EXPECT_EQ(&world->GetSystem<tween::TweenManager>(), tween::TweenManager::Current());
}

// Three callbacks act during a step: one kills its own tween, one starts another, one swaps itself
// out.
TEST_F(TweenTest, CallbacksMayMakeReplaceAndKillTweensTheirOwnIncluded) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  Transform& c = Make("C");
  int aUpdates = 0, replaced = 0;
  tween::Tween selfKilling;
  // The lambda refers to the handle, which is assigned before the first frame can call it.
  selfKilling = tween::MoveX(a, 10, 1).SetEase(Ease::Linear).OnUpdate([&] {
    if (++aUpdates == 3) selfKilling.Kill();
  });
  tween::Tween chained;
  tween::MoveX(b, 1, 0.2f).OnComplete([&] { chained = tween::MoveY(b, 5, 0.5f).SetEase(Ease::Linear); });
  tween::Tween swapper;
  swapper = tween::MoveZ(c, 1, 1).OnUpdate([&] { swapper.OnUpdate([&] { ++replaced; }); });

  Frames(2);
  ASSERT_TRUE(chained.IsActive());
  EXPECT_EQ(b.position().y, 0);  // made during the frame: it waits for the next one
  // Seven frames in total. The chained move, made in frame 2, uses frames 3 to 7 for its 0.5 s.
  Frames(5);
  EXPECT_NEAR(a.position().x, 3, 1e-4);
  EXPECT_EQ(aUpdates, 3);
  EXPECT_FALSE(selfKilling.IsActive());
  EXPECT_EQ(b.position().y, 5);
  // The first callback runs in frame 1 and its replacement isn't called until frame 2, which
  // leaves 6 calls.
  EXPECT_EQ(replaced, 6);
}

TEST_F(TweenTest, CompletingEverythingFromACallbackEndsEachOnce) {
  Transform& p = Make("P");
  Transform& q = Make("Q");
  int pDone = 0, qDone = 0, frames = 0;
  tween::MoveX(p, 4, 1)
      .OnUpdate([&] {
        // Completes the tween whose callback is running as well as the sequence. Testing for
        // exactly 2 keeps a later update from doing it again.
        if (++frames == 2) tween::KillAll(true);
      })
      .OnComplete([&] { ++pDone; });
  auto seq = tween::NewSequence().Append(tween::MoveX(q, 6, 1)).AppendCallback([&] { ++qDone; });
  Frames(4);
  EXPECT_EQ(pDone, 1);
  EXPECT_EQ(qDone, 1);
  EXPECT_EQ(p.position().x, 4);
  EXPECT_EQ(q.position().x, 6);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(world->GetSystem<tween::TweenManager>().ActiveCount(), 0);
}

// Even boxes get a 10 s tween and odd ones 0.1 s, so one frame ends half of them and leaves their
// handles stale.
TEST_F(TweenTest, SlotsAreReusedWithoutMixingUpHandles) {
  std::vector<Transform*> boxes;
  std::vector<tween::Tween> handles;
  for (int k = 0; k < 40; ++k) {
    boxes.push_back(&Make("Box" + std::to_string(k)));
    handles.push_back(tween::MoveX(*boxes.back(), 1, k % 2 ? 0.1f : 10.0f));
  }
  auto& manager = world->GetSystem<tween::TweenManager>();
  EXPECT_EQ(manager.ActiveCount(), 40);
  Frames(1);  // the odd ones end
  EXPECT_EQ(manager.ActiveCount(), 20);
  std::vector<tween::Tween> fresh;
  for (int k = 0; k < 20; ++k) fresh.push_back(tween::MoveY(*boxes[k], 1, 10));
  for (int k = 1; k < 40; k += 2) handles[k].Kill();  // stale: must not reach the new tweens
  EXPECT_EQ(manager.ActiveCount(), 40);
  for (auto& h : fresh) EXPECT_TRUE(h.IsActive());
  // Box 0 has two tweens: its long x move, still running, and the new y move. 40 - 2 leaves 38.
  EXPECT_EQ(tween::Kill(boxes[0]->gameObject()), 2);
  EXPECT_EQ(manager.ActiveCount(), 38);
}

}  // namespace
}  // namespace bistro::testing
