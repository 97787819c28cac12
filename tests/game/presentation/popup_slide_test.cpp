// The offer popups' slide in from below and back down.
#include "game/presentation/popup_slide.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "world_fixture.h"

namespace bistro {
namespace {

// The popup starts switched off, as the slide itself has to show it.
class PopupSlideTest : public testing::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    popup = world->CreateGameObject("Popup");
    rect = popup->AddComponent<ui::RectTransform>();
    popup->SetActive(false);
  }
  GameObject* popup = nullptr;
  ui::RectTransform* rect = nullptr;
};

// The popup is visible from the start of the slide but refuses presses until the end. The checks
// at about 0.3 and 0.6 seconds stand on either side of that end.
TEST_F(PopupSlideTest, OpensFromBelowAndTakesPressesOnlyOnceInPlace) {
  int shown = 0;
  popup_slide::Open(*popup, [&] { ++shown; });
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_FALSE(popup_slide::Interactive(*popup));
  RunFrames(1);
  EXPECT_LT(rect->GetAnchoredPosition().y, 200);
  RunSeconds(0.3f);
  EXPECT_FALSE(popup_slide::Interactive(*popup));
  RunSeconds(0.3f);
  EXPECT_EQ(rect->GetAnchoredPosition(), popup_slide::kShown);
  EXPECT_TRUE(popup_slide::Interactive(*popup));
  EXPECT_EQ(shown, 1);
}

// Presses stop as soon as closing begins, while the object stays active until the slide is over.
// The callback waits for that end too.
TEST_F(PopupSlideTest, ClosingSlidesDownThenHidesAndAClosedPopupStaysAlone) {
  popup_slide::Open(*popup);
  RunSeconds(0.6f);
  int hidden = 0;
  popup_slide::Close(*popup, [&] { ++hidden; });
  EXPECT_FALSE(popup_slide::Interactive(*popup));
  RunSeconds(0.3f);
  EXPECT_TRUE(popup->activeSelf());
  RunSeconds(0.3f);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(rect->GetAnchoredPosition(), popup_slide::kHidden);
  EXPECT_EQ(hidden, 1);
  // The count staying at 1 shows that a close with nothing to hide drops its callback and doesn't
  // call it.
  popup_slide::Close(*popup, [&] { ++hidden; });  // already hidden: nothing
  RunSeconds(0.6f);
  EXPECT_EQ(hidden, 1);
}

// Opening has to cancel the running close. Otherwise the old slide would reach its end during the
// next 0.6 seconds and hide the popup that was just reopened.
TEST_F(PopupSlideTest, ReopeningMidCloseKeepsThePopupUp) {
  popup_slide::Open(*popup);
  RunSeconds(0.6f);
  popup_slide::Close(*popup);
  RunSeconds(0.2f);
  popup_slide::Open(*popup);
  RunSeconds(0.6f);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_TRUE(popup_slide::Interactive(*popup));
  EXPECT_EQ(rect->GetAnchoredPosition(), popup_slide::kShown);
}

}  // namespace
}  // namespace bistro
