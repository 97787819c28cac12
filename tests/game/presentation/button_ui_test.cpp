// The button look: the press and release bounce frame by frame, the dimmed
// and switched-off button, and the glare sweep.
#include "game/presentation/button_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation_fixture.h"

namespace bistro {
namespace {

// Builds a button whose own scale is 2, not 1, so a bounce that set the curve value directly
// instead of multiplying it by the starting scale would show.
class ButtonUITest : public testing::PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    GameObject* canvas = world->CreateGameObject("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    object = world->CreateGameObject("Button", &canvas->transform());
    object->SetActive(false);  // set up first, as a scene file does
    object->transform().SetLocalScale({2, 2, 2});
    object->AddComponent<ui::RectTransform>()->sizeDelta = {200, 80};
    front = object->AddComponent<ui::Image>();
    button = object->AddComponent<ui::Button>();
    ui = object->AddComponent<ButtonUI>();
    ui->buttonFront = front;
    ui->buttonText = world->CreateGameObject("Label", &object->transform())->AddComponent<ui::Text>();
    ui->buttonImage = world->CreateGameObject("Icon", &object->transform())->AddComponent<ui::Image>();
    ui->glare = world->CreateGameObject("Glare", &object->transform())->AddComponent<ui::Image>();
    // Straight curves make the scale at each frame easy to work out. Release begins at 0.5, where
    // press ends, so the two join without a jump.
    ui->pressCurve = AnimationCurve::Linear({{0, 1}, {1, 0.5f}});
    ui->releaseCurve = AnimationCurve::Linear({{0, 0.5f}, {1, 1.5f}});
  }
  float Scale() const { return object->transform().localScale().x; }
  float GlareX() const { return ui->glare->transform().localPosition().x; }

  GameObject* object = nullptr;
  ui::Image* front = nullptr;
  ui::Button* button = nullptr;
  ButtonUI* ui = nullptr;
};

// Scale is read before each frame is run, so step 0 is expected right after the call, with no
// frame in between.
TEST_F(ButtonUITest, PressAndReleaseFollowTheirCurvesFrameByFrame) {
  object->SetActive(true);
  EXPECT_EQ(ui->startingScale, Vector3(2, 2, 2));
  EXPECT_EQ(ui->size, Vector2(200, 80));
  ui->Pressed();
  for (int i = 0; i < ButtonUI::kPressFrames; ++i) {
    // Press moves along its curve by 0.125 a frame: at i = 4 the curve gives 1 - 0.5 * 0.5 = 0.75,
    // and the scale is 1.5.
    EXPECT_NEAR(Scale(), 2 * (1 - 0.5f * i * 0.125f), 1e-5f) << i;
    RunFrames(1);
  }
  RunFrames(3);
  EXPECT_NEAR(Scale(), 2 * 0.5f, 1e-5f);  // stays pressed at the curve's end
  ui->Released();
  for (int i = 0; i < ButtonUI::kReleaseFrames; ++i) {
    // Release moves by a tenth a frame: at i = 5 the curve gives 1.0, and the scale is 2.
    EXPECT_NEAR(Scale(), 2 * (0.5f + i / 10.0f), 1e-5f) << i;
    RunFrames(1);
  }
  EXPECT_NEAR(Scale(), 2 * 1.5f, 1e-5f);
  // Switched off in mid-press: back to its own scale.
  ui->Pressed();
  RunFrames(3);
  // Without this reset, the button would come back shrunken the next time it is shown.
  object->SetActive(false);
  EXPECT_NEAR(Scale(), 2, 1e-5f);
}

TEST_F(ButtonUITest, ADisabledButtonIgnoresPressesAndDimsOnlyWhenAsked) {
  object->SetActive(true);
  struct Case {
    bool dim;
    float alpha;
  };
  // The order matters: the second case follows a dimmed one with no Enable between, so
  // Disable(false) must bring the alpha back to 1 itself.
  for (Case c : {Case{true, 0.7f}, Case{false, 1.0f}}) {
    ui->Disable(c.dim);
    EXPECT_FALSE(button->enabled());
    EXPECT_FLOAT_EQ(front->color.a, c.alpha);
    EXPECT_FLOAT_EQ(ui->buttonText->color.a, c.alpha);
    EXPECT_FLOAT_EQ(ui->buttonImage->color.a, c.alpha);
    ui->Pressed();
    ui->Released();
    // Enough frames for a whole press or release, so a bounce that slipped through would have
    // moved the scale.
    RunFrames(12);
    EXPECT_NEAR(Scale(), 2, 1e-5f) << c.dim;
  }
  ui->Disable(true);
  ui->Enable();
  EXPECT_TRUE(button->enabled());
  EXPECT_FLOAT_EQ(front->color.a, 1);
  EXPECT_FLOAT_EQ(ui->buttonText->color.a, 1);
  ui->Pressed();
  RunFrames(9);
  // The press works again after Enable: the curve ends at 0.5, and 2 * 0.5 = 1.
  EXPECT_NEAR(Scale(), 1, 1e-5f);
}

TEST_F(ButtonUITest, TextAndColourKeepTheAlpha) {
  object->SetActive(true);
  ui->SetButtonText("领取");
  EXPECT_EQ(ui->buttonText->text, "领取");
  ui->SetButtonColor({0.2f, 0.8f, 0.3f, 1});
  EXPECT_EQ(front->color, (Color{0.2f, 0.8f, 0.3f, 1}));
  ui->Disable(true);
  EXPECT_FLOAT_EQ(front->color.r, 0.2f);  // only the alpha dims
  // With label and icon gone, setting the text and enabling must skip them and still restore the
  // front image.
  ui->buttonText = nullptr;  // optional parts may be missing
  ui->buttonImage = nullptr;
  ui->SetButtonText("x");
  ui->Enable();
  EXPECT_FLOAT_EQ(front->color.a, 1);
}

// The glare runs from -200 to 200, matching the button's width, in 40 frames, with the middle at
// frame 20. Then it rests at the far edge; the next sweep begins between 1.9 and 2.1 seconds
// later.
TEST_F(ButtonUITest, TheGlareSweepsEdgeToEdgeEveryTwoSeconds) {
  ui->glareEnabled = true;
  object->SetActive(true);
  EXPECT_TRUE(ui->glareShowing);
  EXPECT_TRUE(ui->glare->gameObject().activeSelf());
  EXPECT_NEAR(GlareX(), -200, 1e-4f);
  RunFrames(20);
  EXPECT_NEAR(GlareX(), 0, 1e-4f);
  RunFrames(20);
  EXPECT_NEAR(GlareX(), 200, 1e-4f);
  RunSeconds(1.9f);
  EXPECT_NEAR(GlareX(), 200, 1e-4f);  // waiting
  RunSeconds(0.2f);
  EXPECT_LT(GlareX(), 0);  // the next sweep has begun
  ui->Disable(true);
  EXPECT_FALSE(ui->glareShowing);
  EXPECT_FALSE(ui->glare->gameObject().activeSelf());
  // Disabling stops the sweep as well as hiding it, so the position must not change while frames
  // go by.
  const float x = GlareX();
  RunFrames(10);
  EXPECT_EQ(GlareX(), x);
  // Enabling shows it again; so does switching the object off and on.
  ui->Enable();
  EXPECT_TRUE(ui->glare->gameObject().activeSelf());
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(ui->glareShowing);
  EXPECT_NEAR(GlareX(), -200, 1e-4f);
  RunFrames(20);
  EXPECT_NEAR(GlareX(), 0, 1e-4f);
  // Unlike the pause that Disable makes, this isn't undone by a later Enable.
  ui->DisableGlare();
  ui->Enable();
  EXPECT_FALSE(ui->glareShowing);  // switched off for good
}

// The pointer events must lead to the same bounce as Pressed and Released: down to 2 * 0.5 = 1,
// then up to 2 * 1.5 = 3.
TEST_F(ButtonUITest, PointerDownAndUpDriveTheBounce) {
  object->SetActive(true);
  ui->OnPointerDown({});
  RunFrames(9);
  EXPECT_NEAR(Scale(), 1, 1e-5f);
  ui->OnPointerUp({});
  RunFrames(11);
  EXPECT_NEAR(Scale(), 3, 1e-5f);
}

}  // namespace
}  // namespace bistro
