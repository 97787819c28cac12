// The camera lent to something for a moment and handed back to the cook.
#include "game/tutorial/view_target.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/items/main_player.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Lends a follow camera from the cook to a door, timed and untimed, and checks what it follows and
// how smoothly. SetUp puts SmoothFollow and ViewTarget on one rig, so every View call shows up in
// the follow's target and smoothDampTime, which the test reads directly.
class ViewTargetTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    GameObject* cook = world->CreateGameObject("Cook");
    cook->AddComponent<CapsuleCollider>();
    cook->AddComponent<Rigidbody>()->isKinematic = true;
    main = cook->AddComponent<MainPlayer>();
    GameObject* rig = world->CreateGameObject("Rig");
    follow = rig->AddComponent<SmoothFollow>();
    follow->target = &cook->transform();
    follow->smoothDampTime = 0.25f;
    view = rig->AddComponent<ViewTarget>();
    view->moveSpeed = 0.6f;
    view->moveBackSpeed = 0.7f;
    door = &world->CreateGameObject("Door")->transform();
    door->SetPosition({6, 0, 0});
    RunFrames(1);
  }

  MainPlayer* main = nullptr;
  SmoothFollow* follow = nullptr;
  ViewTarget* view = nullptr;
  Transform* door = nullptr;
};

TEST_F(ViewTargetTest, ALookForAWhileComesBackToTheCookAndItsSmoothing) {
  ASSERT_EQ(IViewTarget::Instance.Get(), static_cast<IViewTarget*>(view));
  view->View(door, 2);
  EXPECT_EQ(follow->target.Get(), door);
  // The damping during a look is 1 - moveSpeed, here 1 - 0.6 = 0.4; on the way back it is 1 -
  // moveBackSpeed, 1 - 0.7 = 0.3.
  EXPECT_NEAR(follow->smoothDampTime, 0.4f, 1e-5f);
  view->View(&main->transform());  // a badge held meanwhile: ignored
  EXPECT_EQ(follow->target.Get(), door);
  RunSeconds(1.9f);
  EXPECT_EQ(follow->target.Get(), door);
  RunSeconds(0.2f);
  EXPECT_EQ(follow->target.Get(), &main->transform());
  EXPECT_TRUE(view->isAutoView) << "still on the way back";
  EXPECT_NEAR(follow->smoothDampTime, 0.3f, 1e-5f);
  // The look ends in two stages: the target changes back after 2 seconds, but isAutoView and the
  // 0.3 damping last until the camera has returned, well within these 8 seconds.
  RunSeconds(8);
  EXPECT_FALSE(view->isAutoView);
  EXPECT_FLOAT_EQ(follow->smoothDampTime, 0.25f);
  view->View(door);  // now the badge is seen
  EXPECT_EQ(follow->target.Get(), door);
  view->ViewOriginal();
  EXPECT_EQ(follow->target.Get(), &main->transform());
}

}  // namespace
}  // namespace bistro::testing
