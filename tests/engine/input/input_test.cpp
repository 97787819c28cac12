/*
 * Drives the input path from end to end: InputFeed takes raw events, the start of a frame turns
 * them into that frame's state, and the Input calls read it. Events fed between frames therefore
 * stay unseen until the next RunFrames. Feed, input and screen state are static and outlive a
 * world, so tests reset them around their work.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_sampler.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Writes down, in its Update, what the game sees of the touch each frame.
class TouchProbe : public Component {
  BISTRO_COMPONENT(TouchProbe)
 public:
  template <class V>
  void Fields(V&) {}
  std::string seen;  // per frame: D down, H held, U up, . nothing
  void Update() override {
    // Down is asked first because a touch that has just begun can read as held too, and the frame
    // would then be logged as H.
    if (Input::GetTouchDown()) seen += 'D';
    else if (Input::GetTouchUp()) seen += 'U';
    else if (Input::GetTouch()) seen += 'H';
    else seen += '.';
  }
};
BISTRO_COMPONENT_IMPL(TouchProbe)

class InputTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Clears what an earlier test may have left in the static feed, before the sampler or the
    // probe can see it.
    InputFeed::Reset();
    world->GetSystem<InputSampler>();
    probe = world->CreateGameObject("Probe")->AddComponent<TouchProbe>();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    // Comes after the world is gone, so the next test, with or without this fixture, starts from a
    // clean feed.
    InputFeed::Reset();
  }
  TouchProbe* probe = nullptr;
};

// One idle frame gives ".", three with the finger down give "DHH", and two after the release give
// "U.".
TEST_F(InputTest, TouchDownAndUpLastExactlyOneFrameEach) {
  RunFrames(1);
  InputFeed::SetTouch(true, {100, 200});
  RunFrames(3);
  InputFeed::SetTouch(false, {100, 200});
  RunFrames(2);
  EXPECT_EQ(probe->seen, ".DHHU.");
}

// Both events arrive before a frame runs. The release is held back one frame, and its position
// with it, so the game cannot miss a quick tap.
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesShowsAsTwoFrames) {
  InputFeed::SetTouch(true, {10, 20});
  InputFeed::SetTouch(false, {30, 40});
  RunFrames(1);
  EXPECT_EQ(Input::touchPosition(), Vector2(10, 20)) << "the press happened there";
  RunFrames(2);
  EXPECT_EQ(probe->seen, "DU.");
  EXPECT_EQ(Input::touchPosition(), Vector2(30, 40));
}

TEST_F(InputTest, TouchPositionFollowsTheFingerAndReadsAsTheMouse) {
  InputFeed::SetTouch(true, {5, 6});
  RunFrames(1);
  InputFeed::MoveTouch({50, 1900});
  EXPECT_EQ(Input::touchPosition(), Vector2(5, 6)) << "nothing changes before the next frame";
  RunFrames(1);
  EXPECT_EQ(Input::touchPosition(), Vector2(50, 1900));
  EXPECT_EQ(Input::mousePosition(), Vector3(50, 1900, 0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, KeysGiveTheMovementAxes) {
  struct Case {
    std::vector<const char*> keys;
    Vector2 stick;
    float horizontal, vertical;
  };
  // Keys and stick are added per axis and the sum is limited to -1..1. A with a stick of 0.25
  // gives -0.75, D with 0.5 gives 1 and not 1.5, and W with UpArrow counts once.
  const Case cases[] = {
      {{}, {0, 0}, 0, 0},
      {{"W"}, {0, 0}, 0, 1},
      {{"S"}, {0, 0}, 0, -1},
      {{"A"}, {0, 0}, -1, 0},
      {{"D"}, {0, 0}, 1, 0},
      {{"W", "D"}, {0, 0}, 1, 1},
      {{"A", "D"}, {0, 0}, 0, 0},
      {{"UpArrow", "LeftArrow"}, {0, 0}, -1, 1},
      {{"W", "UpArrow"}, {0, 0}, 0, 1},
      {{}, {0.5f, -0.25f}, 0.5f, -0.25f},
      {{"D"}, {0.5f, 0}, 1, 0},
      {{"A"}, {0.25f, 0}, -0.75f, 0},
      {{}, {3, -3}, 1, -1},
  };
  for (const Case& c : cases) {
    // Releases the keys of the case before, which would otherwise stay held and add to this one.
    InputFeed::Reset();
    for (const char* k : c.keys) InputFeed::SetKey(k, true);
    InputFeed::SetStick(c.stick);
    RunFrames(1);
    std::string label;
    for (const char* k : c.keys) label += std::string(k) + " ";
    SCOPED_TRACE(label + "stick " + std::to_string(c.stick.x) + "," + std::to_string(c.stick.y));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
  }
}

TEST_F(InputTest, KeyDownIsOneFrameAndHeldKeysStayHeld) {
  InputFeed::SetKey("Escape", true);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  // Key names are matched without regard to case, and further down "Esc" releases the key that
  // "Escape" pressed.
  EXPECT_TRUE(Input::GetKey("escape"));
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey("Escape"));
  InputFeed::SetKey("Esc", false);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp("Escape"));
  EXPECT_FALSE(Input::GetKey("Escape"));
}

TEST_F(InputTest, ResetInputAxesSilencesEverythingUntilTheNextFrame) {
  InputFeed::SetKey("T", true);
  InputFeed::SetKey("D", true);
  InputFeed::SetStick({0, 1});
  InputFeed::SetTouch(true, {1, 1});
  RunFrames(1);
  ASSERT_TRUE(Input::GetKeyDown("T"));
  ASSERT_TRUE(Input::GetTouchDown());

  // Hides the input for the rest of this frame only. The feed still knows what is held, so the
  // next frame brings back the axis and the touch, but not the down edge of T.
  Input::ResetInputAxes();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  EXPECT_FALSE(Input::GetKeyDown("T"));
  EXPECT_FALSE(Input::GetKey("D"));
  EXPECT_FALSE(Input::GetTouchDown());
  EXPECT_FALSE(Input::GetTouch());
  EXPECT_EQ(Input::touchCount(), 0);

  RunFrames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1) << "still held";
  EXPECT_TRUE(Input::GetTouch());
  EXPECT_FALSE(Input::GetKeyDown("T")) << "no second down for the same press";
}

TEST_F(InputTest, UnknownNamesAreReportedOnceAndReadAsNothing) {
  // Has to exist before the first bad name is used, since that name is reported just once.
  LogCapture log;
  InputFeed::SetKey("Escpae", true);
  RunFrames(1);
  EXPECT_FALSE(Input::GetKey("Escpae"));
  EXPECT_FALSE(Input::GetKeyDown("Escpae"));
  EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0);
  EXPECT_TRUE(log.Contains("unknown key name \"Escpae\""));
  EXPECT_TRUE(log.Contains("unknown axis \"Sideways\""));
  EXPECT_EQ(log.Count(LogLevel::Warn), 3) << "the fed name, the read name and the axis, once each";
}

// Needs no world: BeginFrame is called by hand to do the sampling. A zero height becomes 1, and a
// NaN turns into 0 in its own component while the other one is kept.
TEST(InputFeedTest, ScreenSizeAndBadValuesAreKeptSane) {
  InputFeed::Reset();
  EXPECT_EQ(Screen::width, 1080);
  EXPECT_EQ(Screen::height, 1920);
  InputFeed::SetScreenSize(540, 0);
  EXPECT_EQ(Screen::width, 540);
  EXPECT_EQ(Screen::height, 1);
  InputFeed::SetStick({std::nanf(""), -0.5f});
  InputFeed::SetTouch(true, {std::nanf(""), 3});
  InputFeed::BeginFrame();
  EXPECT_EQ(Input::stick(), Vector2(0, -0.5f));
  EXPECT_EQ(Input::touchPosition(), Vector2(0, 3));
  // Puts the default screen size back for the tests that follow.
  InputFeed::Reset();
}

}  // namespace
}  // namespace bistro::testing
