// The reward popup and the reward animator as shipped: the animator comes with
// the loading scene and outlives it, and a video reward in the restaurant or
// the town opens the popup on the screen, pays the bonus and flies its icons
// to the restaurant's counters.
#include <string>

#include "../levels/shipped_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "game/economy/coin_count.h"
#include "game/economy/player_profile.h"
#include "game/edition/reward_tips.h"
#include "game/presentation/reward_animator.h"

namespace bistro::testing {
namespace {

class RewardTipsSceneTest : public ShippedFixture {
 protected:
  RewardTips* Open(const std::string& scene) {
    LoadScene("Loading");
    LoadScene(scene);
    RunFrames(3);
    return RewardTips::Ins.Get();
  }
  static bool OnScreen(GameObject* o) {
    auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) return false;
    const ui::Rect r = rect->screenRect();
    return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(Screen::width) &&
           r.y + r.height <= static_cast<float>(Screen::height);
  }
};

TEST_F(RewardTipsSceneTest, AVideoRewardInTheRestaurantOpensThePopupAndFliesToTheCounter) {
  Prefs::SetInt(CoinCount::kKey, 0);
  RewardTips* tips = Open("SampleScene");
  ASSERT_NE(tips, nullptr);
  OldGenericRewardAnimator* animator = OldGenericRewardAnimator::Instance();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->gameObject().sceneId(), World::kPersistentScene);
  ASSERT_FALSE(tips->popup->activeInHierarchy());
  const int coins = CoinCount::Instance->Count();

  tips->Show(true, "gift_mfzs", "");
  ASSERT_TRUE(tips->popup->activeInHierarchy());
  EXPECT_EQ(tips->txtDes->text, "免费金币已到账！");
  EXPECT_EQ(CoinCount::Instance->Count(), coins + tips->FindData("gift_mfzs")->count);
  EXPECT_EQ(animator->movingItemCount(), RewardTips::kFlyIcons);
  ui::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(OnScreen(&tips->popup->transform().Find("Panel")->gameObject()));
  EXPECT_TRUE(OnScreen(&tips->btnClose->gameObject()));
  EXPECT_TRUE(OnScreen(tips->objBonus.Get()));

  RunSeconds(1.9f);  // landed on the coin counter
  EXPECT_EQ(animator->movingItemCount(), 0);
  EXPECT_TRUE(tips->popup->activeInHierarchy());
  RunSeconds(0.2f);
  EXPECT_FALSE(tips->popup->activeInHierarchy());

  const int gems = PlayerProfile::Instance()->gems();
  tips->Show(true, "double_mfzs", "");
  EXPECT_EQ(PlayerProfile::Instance()->gems(), gems + tips->FindData("double_mfzs")->count);
  EXPECT_EQ(animator->movingItemCount(), RewardTips::kFlyIcons);
  tips->btnClose->Click();
  EXPECT_FALSE(tips->popup->activeInHierarchy());
}

TEST_F(RewardTipsSceneTest, TheTownHasThePopupAndTheSameAnimator) {
  RewardTips* tips = Open("SampleScene");
  ASSERT_NE(tips, nullptr);
  OldGenericRewardAnimator* animator = OldGenericRewardAnimator::Instance();
  LoadScene("TownScene");
  RunFrames(2);
  EXPECT_EQ(OldGenericRewardAnimator::Instance(), animator);
  tips = RewardTips::Ins.Get();
  ASSERT_NE(tips, nullptr);
  Prefs::SetInt(CoinCount::kKey, 10);
  tips->Show(true, "box_mfzs", "");
  EXPECT_TRUE(tips->popup->activeInHierarchy());
  ui::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(OnScreen(&tips->popup->transform().Find("Panel")->gameObject()));
  // No coin counter in the town: the coins are saved for the restaurant and nothing flies.
  EXPECT_EQ(Prefs::GetInt(CoinCount::kKey, 0), 10 + tips->FindData("box_mfzs")->count);
  EXPECT_EQ(animator->movingItemCount(), 0);
}

TEST_F(RewardTipsSceneTest, ABurstCutShortByASceneLoadLeavesTheAnimatorWorking) {
  RewardTips* tips = Open("SampleScene");
  ASSERT_NE(tips, nullptr);
  OldGenericRewardAnimator* animator = OldGenericRewardAnimator::Instance();
  tips->Show(true, "double_mfzs", "");
  ASSERT_EQ(animator->movingItemCount(), RewardTips::kFlyIcons);
  RunSeconds(0.5f);
  LoadScene("SampleScene");  // the icons flew inside the popup and went with the scene
  RunFrames(3);
  tips = RewardTips::Ins.Get();
  ASSERT_NE(tips, nullptr);
  tips->Show(true, "double_mfzs", "");
  EXPECT_EQ(animator->movingItemCount(), RewardTips::kFlyIcons);
  EXPECT_EQ(animator->playingSequenceCount(), 1);
  RunSeconds(2);
  EXPECT_EQ(animator->movingItemCount(), 0);
  EXPECT_EQ(animator->readyItemCount(), RewardTips::kFlyIcons);
  EXPECT_EQ(animator->playingSequenceCount(), 0);
}

}  // namespace
}  // namespace bistro::testing
