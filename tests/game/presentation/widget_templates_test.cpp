// The shipped widget templates: they load, every picture they name is in the
// sprite sheet, and their components are wired to their own parts.
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_roots.h"
#include "engine/engine_components.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/edition/reward_tips.h"
#include "game/presentation/button_ui.h"
#include "game/presentation/progress_bar.h"
#include "game/presentation/reward_animator.h"
#include "game/register.h"
#include "presentation_fixture.h"
#include "shipped_templates.h"

namespace bistro::testing {
namespace {

// Serves both the per-template test and the plain TEST_F tests. GetParam may be called in the
// TEST_P body only, since a TEST_F has no parameter.
class WidgetTemplatesTest : public PresentationFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    // Done before any template is loaded, so that extra asset roots play no part in finding one.
    AssetRoots::ClearExtra();
    // Templates name their components by type, so both the engine's and the game's types have to
    // be registered before a load.
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
  }
};

TEST_P(WidgetTemplatesTest, LoadsAndDrawsOnlyShippedSprites) {
  GameObject* t = LoadShipped(GetParam());
  ASSERT_NE(t, nullptr);
  // Passing true takes in inactive children, so parts that start hidden are checked as well.
  for (ui::Image* img : t->GetComponentsInChildren<ui::Image>(true)) {
    // An image may go without a sprite, and then there is no name to look up.
    if (img->sprite.empty()) continue;
    EXPECT_TRUE(InShippedSpriteSheet(img->sprite.name)) << img->sprite.name;
  }
  // These two sprites sit in fields of the component and not in an Image, so the loop above does
  // not reach them.
  if (auto* tips = t->GetComponent<RewardTips>()) {
    EXPECT_TRUE(InShippedSpriteSheet(tips->spGem.name));
    EXPECT_TRUE(InShippedSpriteSheet(tips->spGold.name));
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, WidgetTemplatesTest,
                         ::testing::Values("UI/RewardAnimator", "UI/RewardTipsCanvas", "UI/StarProgressBar"));

TEST_F(WidgetTemplatesTest, TheStarBarFillsItsOwnStars) {
  GameObject* t = LoadShipped("UI/StarProgressBar");
  ASSERT_NE(t, nullptr);
  // Works on a copy, so the identity checks below also show that references were redirected to the
  // copy's own parts and do not still point into the template.
  auto* bar = world->Instantiate(*t->GetComponent<ProgressBar>());
  ASSERT_TRUE(bar->slider && bar->imgStar1 && bar->imgStar2 && bar->imgStar3);
  EXPECT_EQ(&bar->slider->gameObject(), &bar->gameObject());
  // Half is enough to fill the first two stars completely and leaves the third empty.
  bar->SetPercent(0.5f);
  EXPECT_FLOAT_EQ(bar->slider->value, 0.5f);
  EXPECT_FLOAT_EQ(bar->imgStar1->fillAmount, 1);
  EXPECT_FLOAT_EQ(bar->imgStar2->fillAmount, 1);
  EXPECT_FLOAT_EQ(bar->imgStar3->fillAmount, 0);
  EXPECT_EQ(bar->imgStar3->transform().parent(), &bar->star3->transform());
  // The count is 3 while two stars are full, so it is not a count of filled stars.
  EXPECT_EQ(bar->GetStarCount(), 3);
}

TEST_F(WidgetTemplatesTest, TheRewardPopupRowsAreUniqueAndItsCloseButtonBounces) {
  GameObject* t = LoadShipped("UI/RewardTipsCanvas");
  ASSERT_NE(t, nullptr);
  auto* tips = t->GetComponent<RewardTips>();
  ASSERT_NE(tips, nullptr);
  ASSERT_GE(tips->adTypeDatas.size(), 5u);
  for (size_t i = 0; i < tips->adTypeDatas.size(); ++i) {
    // Compares addresses, not contents. If two rows had the same adType, FindData could return
    // just one of them and the check would fail for the other.
    EXPECT_EQ(tips->FindData(tips->adTypeDatas[i].adType), &tips->adTypeDatas[i]) << tips->adTypeDatas[i].adType;
    EXPECT_FALSE(tips->adTypeDatas[i].des.empty());
  }
  // These names are looked up as literal strings, so renaming a row's adType in the template
  // breaks this check.
  for (const char* placement : {"gift_mfzs", "double_mfzs", "box_mfzs", "mission_mfzs", "level_win_mfzs"})
    EXPECT_NE(tips->FindData(placement), nullptr) << placement;
  ASSERT_EQ(tips->txtNums.size(), 2u);
  ASSERT_EQ(tips->imgType.size(), 2u);
  ASSERT_EQ(tips->animOriginal.size(), 2u);
  EXPECT_TRUE(tips->btnClose && tips->btnClose->GetComponent<ButtonUI>());
  auto* animator = LoadShipped("UI/RewardAnimator")->GetComponent<OldGenericRewardAnimator>();
  ASSERT_NE(animator, nullptr);
  // The animator's references must be set in the template itself, since nothing here fills them in
  // after the load.
  EXPECT_TRUE(animator->references.BaseItem && animator->references.BaseItem->Img && animator->references.BaseItem->Tr);
  EXPECT_TRUE(animator->references.BaseText && animator->references.BaseText->Text);
  EXPECT_TRUE(animator->references.DefaultLayer && animator->references.DefaultOrigin);
}

}  // namespace
}  // namespace bistro::testing
