/*
 * Feeds touches and keys to the on-screen joystick and follows them through to the character's
 * movement. A press sets the joystick centre, a drag turns the finger's offset from it into two
 * axis values, and the walker reads those to move the cook. An offset of one radius is full input,
 * and directions are turned 30 degrees clockwise from screen to world. Pausing or starting on a
 * button ends steering for that touch, so a new touch is needed afterwards.
 */
#include "game/items/mobile_input.h"

#include <cmath>

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "engine/core/time.h"

namespace bistro::testing {
namespace {

class MobileInputTest : public CharacterFixture {
 protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    Floor();
    cook = Cook();
    // The canvas is in place before any frame runs, so the input can hide it in the first ones.
    joystickCanvas = JoystickCanvas(input);
    RunFrames(2);
  }
  // Worked out from the current screen height instead of read from the input's own maxDist, so it
  // also serves as a check on that value.
  float Radius() const { return input->screenPercent * static_cast<float>(Screen::height); }
  // 1 means the finger is exactly one radius from the centre.
  float InputLength() const { return std::hypot(input->horizontalValue, input->verticalValue); }
  // The walker reads both axes at once: the same values as read one by one.
  void ExpectAxesAgree() const {
    const ICharacterInput::Axes axes = input->GetMovementInput();
    EXPECT_EQ(axes.horizontal, input->GetHorizontalMovementInput());
    EXPECT_EQ(axes.vertical, input->GetVerticalMovementInput());
  }

  MainPlayer* cook = nullptr;
  GameObject* joystickCanvas = nullptr;
  const Vector2 kStart{540, 700};
};

TEST_F(MobileInputTest, BeforeTheFirstFrameTheRadiusIsSetAndTheJoystickHidden) {
  // Read after the two frames of SetUp and before any touch: 0.06 * 1920 gives a radius of 115.2
  // pixels.
  EXPECT_NEAR(input->maxDist, 0.06f * 1920, 1e-3f);
  EXPECT_FALSE(joystickCanvas->activeSelf());
}

TEST_F(MobileInputTest, PushingStraightUpWalksThirtyDegreesToTheRightAtFullSpeed) {
  Touch(kStart);
  EXPECT_TRUE(input->isPressingDown);
  EXPECT_TRUE(joystickCanvas->activeSelf());
  // The press puts the centre under the finger, so the offset is still zero.
  EXPECT_EQ(input->horizontalValue, 0) << "the press itself gives no input";
  DragTo(kStart + Vector2{0, Radius()});
  // Straight up the screen becomes sin 30 = 0.5 across and cos 30 = 0.866 forward, which together
  // still have length 1.
  EXPECT_NEAR(input->horizontalValue, 0.5f, 1e-3f);
  EXPECT_NEAR(input->verticalValue, 0.8660254f, 1e-3f);
  EXPECT_NEAR(input->GetHorizontalMovementInput(), 0.5f, 1e-3f);

  const Vector3 from = CookPos();
  RunSeconds(1);
  const Vector3 moved = CookPos() - from;
  const float speed = walker->movementSpeed;
  EXPECT_NEAR(moved.x, 0.5f * speed, 0.1f);
  EXPECT_NEAR(moved.z, 0.8660254f * speed, 0.15f);

  Lift();
  EXPECT_FALSE(input->isPressingDown);
  EXPECT_EQ(input->horizontalValue, 0);
  EXPECT_EQ(input->verticalValue, 0);
  EXPECT_FALSE(joystickCanvas->activeSelf());
  const Vector3 stopped = CookPos();
  RunFrames(10);
  EXPECT_NEAR(math::Distance(CookPos(), stopped), 0, 0.2f) << "it stops within a step of letting go";
}

TEST_F(MobileInputTest, AFlickPastTheRimGivesOneLongFrameThenTheCentreFollows) {
  Touch(kStart);
  const Vector2 far = kStart + Vector2{0, 2.5f * Radius()};
  DragTo(far);
  // The input is taken from the old centre before the centre is pulled along, so this single frame
  // reads 2.5 and not 1.
  EXPECT_NEAR(InputLength(), 2.5f, 1e-3f) << "the flick's own frame is not limited";
  EXPECT_NEAR(input->joystickCenterPos.x, far.x, 1e-3f);
  EXPECT_NEAR(input->joystickCenterPos.y, far.y - Radius(), 1e-3f) << "exactly one radius behind the finger";
  // The finger stays put; the extra frame measures it from the moved centre, now one radius away.
  DragTo(far);
  EXPECT_NEAR(InputLength(), 1.0f, 1e-3f);
  const Vector2 centre = input->joystickCenterPos;
  for (int i = 1; i <= 10; ++i) {  // the finger wanders within the rim: the centre stays, the input is at most 1
    // Ten steps of 0.7 radians make a little more than a full circle at 0.9 of the radius, so each
    // direction is tried without touching the rim.
    DragTo(centre + Vector2{0.9f * Radius() * std::cos(i * 0.7f), 0.9f * Radius() * std::sin(i * 0.7f)});
    EXPECT_NEAR(InputLength(), 0.9f, 1e-3f) << "frame " << i;
    EXPECT_EQ(input->joystickCenterPos, centre);
  }
}

TEST_F(MobileInputTest, ATouchThatStartsOnAButtonNeverMovesTheCharacter) {
  UiButton({540, 300}, {300, 150});
  RunFrames(1);
  const Vector3 from = CookPos();
  Touch({540, 300});
  EXPECT_FALSE(input->isPressingDown);
  // Ends 800 pixels from where the touch began. What counts is where it started, so leaving the
  // button must not turn it into a steering touch.
  for (int i = 1; i <= 20; ++i) DragTo(Vector2{540, 300} + Vector2{0, i * 40.0f});  // dragged far off the button
  EXPECT_FALSE(input->isPressingDown);
  EXPECT_EQ(input->horizontalValue, 0);
  EXPECT_EQ(input->verticalValue, 0);
  EXPECT_FALSE(joystickCanvas->activeSelf());
  EXPECT_NEAR(math::Distance(CookPos(), from), 0, 1e-3f);

  // The finger has to be lifted first, since the refusal lasts as long as the touch does.
  Lift();
  Touch({540, 1200});  // the next touch beside the button steers again
  DragTo({540, 1300});
  EXPECT_TRUE(input->isPressingDown);
  // 100 pixels of the 115.2 radius give about 0.87, and the 30 degree turn leaves about 0.75 of it
  // on the vertical axis.
  EXPECT_GT(input->verticalValue, 0.5f);
}

TEST_F(MobileInputTest, AButtonOnACanvasMadeAfterTheFirstFrameAlsoTakesTheTouch) {
  RunFrames(5);
  // Added after the input has been running for several frames, so a list of buttons gathered once
  // at the start would miss it.
  UiButton({200, 1500}, {200, 200});  // a popup opened later
  RunFrames(1);
  Touch({200, 1500});
  EXPECT_FALSE(input->isPressingDown);
}

TEST_F(MobileInputTest, WithTheJoystickSettingOffDraggingStillSteersButNothingIsDrawn) {
  auto* manager = world->CreateGameObject("JoystickManager")->AddComponent<JoystickManager>();
  RunFrames(1);
  manager->DisableJoystick();
  const Vector3 from = CookPos();
  Touch(kStart);
  DragTo(kStart + Vector2{Radius(), 0}, 30);
  EXPECT_FALSE(joystickCanvas->activeSelf());
  // Pushing right is turned like any other direction: cos 30 = 0.866 across, with the rest
  // pointing backwards.
  EXPECT_NEAR(input->horizontalValue, 0.8660254f, 1e-3f);
  EXPECT_GT(math::Distance(CookPos(), from), 3.0f);
}

TEST_F(MobileInputTest, PausedTheJoystickDisappearsAndTheCharacterStops) {
  Touch(kStart);
  DragTo(kStart + Vector2{0, Radius()}, 5);
  ASSERT_TRUE(joystickCanvas->activeSelf());
  Time::timeScale = 0;
  // One frame at time scale 0 is enough to drop the drag and clear both axes, although the finger
  // is still down.
  RunFrames(1);
  EXPECT_FALSE(joystickCanvas->activeSelf());
  EXPECT_FALSE(input->isPressingDown);
  EXPECT_EQ(input->GetHorizontalMovementInput(), 0);
  EXPECT_EQ(input->GetVerticalMovementInput(), 0);
  const Vector3 paused = CookPos();
  // The finger keeps moving during the pause, and none of it may reach the character.
  DragTo(kStart + Vector2{0, 2 * Radius()}, 10);
  EXPECT_NEAR(math::Distance(CookPos(), paused), 0, 1e-4f);

  Time::timeScale = 1;  // still holding the same finger: it no longer steers
  RunFrames(10);
  EXPECT_FALSE(input->isPressingDown);
  EXPECT_NEAR(math::Distance(CookPos(), paused), 0, 0.2f);
}

TEST_F(MobileInputTest, RingAndKnobAreSquaresOfTwoAndOnePointFifteenRadii) {
  InputFeed::SetScreenSize(540, 960);  // half the reference height: canvas units are two pixels
  RunFrames(1);
  Touch({200, 300});
  // The offset of 30 and 40 pixels is 50 long, inside the 57.6 radius, so the ring stays at the
  // press point and the knob sits under the finger.
  DragTo({230, 340});
  const float r = 0.06f * 960;
  // Brings the layout up to date before the rectangles are read.
  ui::Canvas::ForceUpdateCanvases();
  const ui::Rect ring = input->joystickBackground->screenRect();
  const ui::Rect knob = input->joystick->screenRect();
  EXPECT_NEAR(ring.width, 2 * r, 0.01f);
  EXPECT_NEAR(ring.height, 2 * r, 0.01f);
  EXPECT_NEAR(ring.center().x, 200, 0.01f);
  EXPECT_NEAR(ring.center().y, 300, 0.01f);
  EXPECT_NEAR(knob.width, 1.15f * r, 0.01f);
  EXPECT_NEAR(knob.center().x, 230, 0.01f);
  EXPECT_NEAR(knob.center().y, 340, 0.01f);
}

TEST_F(MobileInputTest, KeysSteerBetweenDragsAndADragWinsOverThem) {
  InputFeed::SetKey("W", true);
  RunFrames(1);
  EXPECT_NEAR(input->GetHorizontalMovementInput(), 0.5f, 1e-4f) << "up the screen, like the joystick";
  EXPECT_NEAR(input->GetVerticalMovementInput(), 0.8660254f, 1e-4f);
  ExpectAxesAgree();
  const Vector3 from = CookPos();
  RunSeconds(1);
  EXPECT_NEAR(math::Distance(CookPos(), from), walker->movementSpeed, 0.2f);

  Touch(kStart);
  // W is still held, so a negative value shows that the drag replaces the key instead of being
  // added to it.
  DragTo(kStart + Vector2{0, -Radius()});
  EXPECT_NEAR(input->GetVerticalMovementInput(), -0.8660254f, 1e-3f);
  ExpectAxesAgree();
  // The key goes up before the finger, otherwise it would take over again after the lift and the
  // axis would not be zero.
  InputFeed::SetKey("W", false);
  Lift();
  EXPECT_EQ(input->GetVerticalMovementInput(), 0);
}

TEST_F(MobileInputTest, SwitchedOffItGivesNoInputAndNeverJumps) {
  Touch(kStart);
  DragTo(kStart + Vector2{0, Radius()});
  EXPECT_FALSE(input->IsJumpKeyPressed());
  // Switched off in the middle of a full drag, so the zeros come from the switch and not from a
  // missing touch.
  input->SetEnabled(false);
  EXPECT_EQ(input->GetHorizontalMovementInput(), 0);
  EXPECT_EQ(input->GetVerticalMovementInput(), 0);
  ExpectAxesAgree();
}

}  // namespace
}  // namespace bistro::testing
