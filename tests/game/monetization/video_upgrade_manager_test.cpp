// The free-unlock popup on its own: opening, refusing, the two buttons, and
// which offer a video's answer belongs to.
#include "game/monetization/video_upgrade_manager.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "fake_distribution_use.h"
#include "game/presentation/popup_slide.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Builds the popup by hand with two buttons and a fake video source, so a test decides when a
// video ends and with which result.
class VideoUpgradeManagerTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    dist.readyByDefault = true;
    GameObject* root = world->CreateGameObject("FreeUnlock");
    // The root stays off until popup and buttons are assigned, so the manager wakes with its
    // references in place.
    root->SetActive(false);
    popup = world->CreateGameObject("Popup", &root->transform());
    popup->AddComponent<ui::RectTransform>();
    popup->SetActive(false);
    offer = root->AddComponent<VideoUpgradeManager>();
    offer->popup = popup;
    offer->rvButton = world->CreateGameObject("Video", &popup->transform())->AddComponent<ui::Button>();
    offer->closeButton = world->CreateGameObject("Close", &popup->transform())->AddComponent<ui::Button>();
    root->SetActive(true);
  }
  // Opens an offer that counts its callbacks into `video` and `closed`.
  bool Open(int& video, int& closed) {
    return offer->ShowUI([&video] { ++video; }, [&closed] { ++closed; });
  }

  // Declared before `use`, which refers to it: members are destroyed in reverse order, so the fake
  // outlives its user.
  FakeDistributionSdk dist;
  UseDistribution use{dist};
  GameObject* popup = nullptr;
  VideoUpgradeManager* offer = nullptr;
};

TEST_F(VideoUpgradeManagerTest, ClosingRunsTheCloseCallbackAndTheVideoPaysOnlyWhenWatched) {
  EXPECT_EQ(VideoUpgradeManager::Instance.Get(), offer);
  int video = 0, closed = 0;
  ASSERT_TRUE(Open(video, closed));
  // Both calls share the same counters, so closed being 1 after the click below also shows that
  // the refused call's callback wasn't added.
  EXPECT_FALSE(Open(video, closed)) << "refused while on screen";
  // Longer than the slide in; the popup doesn't take presses until it is in place.
  RunSeconds(0.6f);
  ASSERT_TRUE(popup_slide::Interactive(*popup));
  EXPECT_TRUE(offer->closeButton->Click());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(video, 0);
  EXPECT_FALSE(offer->showing());

  // No time has run since the close, so the popup is still on its way down, and the finished slide
  // must not hide the new offer.
  ASSERT_TRUE(Open(video, closed)) << "a popup still sliding out opens again";
  RunSeconds(0.6f);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_TRUE(offer->rvButton->Click());
  ASSERT_EQ(dist.Opens("gift_mfzs"), 1);
  // A failure neither pays nor closes, so the same offer can ask for a video again.
  ASSERT_TRUE(dist.FinishVideo(AdResult::Failed));
  EXPECT_EQ(video, 0);
  EXPECT_TRUE(offer->showing()) << "a failed video leaves the offer up";
  EXPECT_TRUE(offer->rvButton->Click());
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_EQ(video, 1);
  EXPECT_EQ(closed, 1) << "paying is not closing";
  EXPECT_FALSE(offer->showing());
  RunSeconds(0.6f);
  EXPECT_FALSE(popup->activeSelf());
}

// The answer must go to the offer that asked for the video, not to whichever is on screen when it
// comes. Paying the second offer here would reward the wrong thing and close a popup the player
// hasn't answered.
TEST_F(VideoUpgradeManagerTest, AVideoAnswerPaysItsOwnOfferAndLeavesANewerOneUp) {
  int firstVideo = 0, firstClosed = 0, secondVideo = 0, secondClosed = 0;
  ASSERT_TRUE(Open(firstVideo, firstClosed));
  offer->VideoReward();
  offer->HideUI();  // the cook stepped off during the video
  ASSERT_TRUE(Open(secondVideo, secondClosed));
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_EQ(firstVideo, 1);
  EXPECT_EQ(secondVideo, 0);
  EXPECT_TRUE(offer->showing());
}

}  // namespace
}  // namespace bistro::testing
