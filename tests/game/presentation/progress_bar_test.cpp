// The star bar: the slider and the three star fills along the bar.
#include "game/presentation/progress_bar.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "presentation_fixture.h"

namespace bistro {
namespace {

// Puts the bar and its slider on one object, with the three stars as children.
class ProgressBarTest : public testing::PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    GameObject* go = world->CreateGameObject("StarBar");
    go->AddComponent<ui::RectTransform>();
    // The bar has to exist before Star() is called, since the stars are parented to its transform.
    bar = go->AddComponent<ProgressBar>();
    bar->slider = go->AddComponent<ui::Slider>();
    bar->imgStar1 = Star("Star1");
    bar->imgStar2 = Star("Star2");
    bar->imgStar3 = Star("Star3");
  }
  ui::Image* Star(const char* name) {
    GameObject* go = world->CreateGameObject(name, &bar->transform());
    go->AddComponent<ui::RectTransform>();
    auto* img = go->AddComponent<ui::Image>();
    // fillAmount shows on screen for a filled image, so the stars are set up as such.
    img->type = ui::ImageType::Filled;
    return img;
  }
  ProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, StarsFillOverTheirOwnStretchOfTheBar) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float percent, slider, star1, star2, star3;
  };
  // The rows follow from stretches 0.146 long that end at 0.2, 0.5 and 1. The first star fills
  // from 0.054 to 0.2, so 0.127 gives 0.073 / 0.146 = 0.5. The second starts at 0.354 and the
  // third at 0.854; between stretches only the slider moves.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {0.054f, 0.054f, 0, 0, 0},
      {0.127f, 0.127f, 0.5f, 0, 0},
      {0.2f, 0.2f, 1, 0, 0},  // the first star full, the others empty
      {0.3f, 0.3f, 1, 0, 0},
      {0.427f, 0.427f, 1, 0.5f, 0},
      {0.5f, 0.5f, 1, 1, 0},  // two stars
      {0.927f, 0.927f, 1, 1, 0.5f},
      {1, 1, 1, 1, 1},
      {1.7f, 1, 1, 1, 1},  // beyond the ends: held there
      {-0.3f, 0, 0, 0, 0},
      {nan, 0, 0, 0, 0},  // not a number reads as empty
      {inf, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // One bar serves the whole table, so fills must also go back down, as they do after the row at
    // 1.7.
    bar->SetPercent(c.percent);
    EXPECT_NEAR(bar->slider->value, c.slider, 1e-5f) << c.percent;
    EXPECT_NEAR(bar->imgStar1->fillAmount, c.star1, 1e-4f) << c.percent;
    EXPECT_NEAR(bar->imgStar2->fillAmount, c.star2, 1e-4f) << c.percent;
    EXPECT_NEAR(bar->imgStar3->fillAmount, c.star3, 1e-4f) << c.percent;
  }
}

// Slider and stars are optional, and a missing one must not stop the others from being updated.
TEST_F(ProgressBarTest, MissingPartsAreSkippedAndTheStarCountIsTheSetting) {
  bar->imgStar2 = nullptr;
  bar->slider = nullptr;
  // 0.6 lies past the end of the first stretch at 0.2 and before the third one's start at 0.854,
  // hence one full and one empty star.
  bar->SetPercent(0.6f);
  EXPECT_FLOAT_EQ(bar->imgStar1->fillAmount, 1);
  EXPECT_FLOAT_EQ(bar->imgStar3->fillAmount, 0);
  bar->starCount = 2;
  EXPECT_EQ(bar->GetStarCount(), 2);
}

}  // namespace
}  // namespace bistro
