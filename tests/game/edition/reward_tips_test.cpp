// The reward confirmation popup: which row a placement picks, the bonus paid
// into the gem or coin wallet, the icons that fly to the counter, the mini
// video hidden while it is open, and the close after two seconds.
#include "game/edition/reward_tips.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../presentation/presentation_fixture.h"
#include "engine/core/field_json.h"
#include "engine/ui/canvas.h"
#include "game/economy/coin_count.h"
#include "game/economy/player_profile.h"
#include "fake_distribution_use.h"
#include "game/edition/kivo_canvas.h"
#include "game/presentation/reward_animator.h"

namespace bistro {
namespace {

// Builds the popup by hand around a fake SDK, so a test needs no scene file. The wiring order
// matters: each root that carries the component being set up stays inactive while its fields are
// filled, then is activated. The tests start from a closed popup, 3 gems, a showing mini video and
// an empty call log. No coin wallet exists until a test adds one.
class RewardTipsTest : public testing::PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    canvas = UiObject("Canvas", nullptr);
    canvas->AddComponent<ui::Canvas>();
    MakeAnimator();
    GameObject* root = UiObject("RewardTips", canvas);
    root->SetActive(false);  // as a scene file sets it up before its creation steps
    tips = root->AddComponent<RewardTips>();
    GameObject* popup = UiObject("Popup", root);
    tips->popup = popup;
    tips->objNormal = UiObject("Normal", popup);
    tips->objBonus = UiObject("Bonus", popup);
    tips->txtDes = UiObject("Des", tips->objNormal.Get())->AddComponent<ui::Text>();
    tips->txtNums = {UiObject("Num", tips->objNormal.Get())->AddComponent<ui::Text>(),
                     UiObject("Num", tips->objBonus.Get())->AddComponent<ui::Text>()};
    tips->imgType = {UiObject("Icon", tips->objNormal.Get())->AddComponent<ui::Image>(),
                     UiObject("Icon", tips->objBonus.Get())->AddComponent<ui::Image>()};
    tips->spGem = "gem";
    tips->spGold = "coin";
    GameObject* close = UiObject("Close", popup);
    close->AddComponent<ui::Image>();
    tips->btnClose = close->AddComponent<ui::Button>();
    // Both lists run in step: index 0 belongs to the normal part and index 1 to the bonus part.
    // The flight starts at the icon of the part that is shown, so swapping the entries would
    // launch it from a hidden part.
    tips->animOriginal = {tips->imgType[0]->GetComponent<ui::RectTransform>(),
                          tips->imgType[1]->GetComponent<ui::RectTransform>()};
    tips->animCoinTarget = UiObject("CoinCounter", canvas)->GetComponent<ui::RectTransform>();
    tips->animGemTarget = UiObject("GemCounter", canvas)->GetComponent<ui::RectTransform>();
    // In each row the first flag picks the wallet, true for gems and false for coins, and the
    // number is the bonus. The last flag lets icons fly even when no bonus is given: gift_mfzs
    // without a bonus sends five, while double_mfzs without one sends none.
    tips->adTypeDatas = {
        {"gift_mfzs", false, 50, "免费金币到账", true},
        {"gift_mfzs_VideoUpgrade", true, 5, "免费解锁完成", false},
        {"double_mfzs", true, 10, "双倍收益开启", false},
        {"box_mfzs", false, 0, "金币宝箱已领取", false},
    };
    root->SetActive(true);
    // The main canvas with its mini video showing in the town.
    Distribution::Use(&dist);
    GameObject* main = UiObject("KivoCanvas", nullptr);
    main->SetActive(false);
    main->AddComponent<KivoCanvas>()->miniVideoRect = UiObject("Mini", main)->GetComponent<ui::RectTransform>();
    main->SetActive(true);
    // The town scene has to exist before the mini video is asked for. The assertion two lines on
    // guards the later tests: with no mini video showing, a popup that failed to hide it would go
    // unnoticed.
    world->CreateScene("TownScene");
    KivoCanvas::ShowMiniVideo(nullptr);
    ASSERT_TRUE(KivoCanvas::IsShowingMiniVideo);
    // Drops the place call just recorded, so that the log holds just what the popup causes.
    dist.sequence.clear();
    profile = PlayerProfile::Instance();
    // A balance other than zero lets the tests tell an added bonus from an overwritten balance.
    profile->SetGems(3);
  }
  void TearDown() override {
    PresentationFixture::TearDown();
    // The global pointer refers to a member of this fixture, so it must be cleared before the
    // fixture dies. It comes after the base teardown so that anything run there still finds an
    // SDK.
    Distribution::Use(nullptr);
  }
  // The mini video's opens and closes at the SDK since the popup was made.
  std::vector<std::string> MiniVideoCalls() const {
    // Keeps the order of the calls, because the tests compare a close followed by a place, and
    // leaves out other SDK traffic.
    std::vector<std::string> out;
    for (const std::string& s : dist.sequence)
      if (s == "place:mini_video" || s == "close:mini_video") out.push_back(s);
    return out;
  }

  // Every object gets a RectTransform, since the popup's start points and targets are fetched from
  // these objects with GetComponent. A null parent makes a root object.
  GameObject* UiObject(const std::string& name, GameObject* parent) {
    GameObject* go = world->CreateGameObject(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<ui::RectTransform>();
    return go;
  }
  // The icon is the template for the flying items. It is switched off after wiring so that it does
  // not show as an icon itself.
  void MakeAnimator() {
    GameObject* root = UiObject("RewardAnimator", nullptr);
    root->AddComponent<ui::Canvas>();
    animator = root->AddComponent<OldGenericRewardAnimator>();
    animator->references.DefaultLayer = UiObject("Layer", root)->GetComponent<ui::RectTransform>();
    GameObject* icon = UiObject("Icon", root);
    icon->AddComponent<ui::Image>();
    animator->references.BaseItem = icon->AddComponent<ImageAnimationItem>();
    icon->SetActive(false);
  }
  // Set the saved balance in Prefs before calling this, because the frame run here makes the
  // wallet read it. A later change to the saved value would not be what the test expects the
  // wallet to start from.
  CoinCount* AddCoinWallet() {
    CoinCount* wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
    RunFrames(1);  // it reads the saved balance before its first frame
    return wallet;
  }
  // Looks at the popup's own flag and not at its parents, so it reports what Show and Hide did.
  bool Open() const { return tips->popup->activeSelf(); }
  bool Active(const Ref<GameObject>& o) const { return o->activeSelf(); }

  GameObject* canvas = nullptr;
  OldGenericRewardAnimator* animator = nullptr;
  RewardTips* tips = nullptr;
  FakeDistributionSdk dist;
  PlayerProfile* profile = nullptr;
};

TEST_F(RewardTipsTest, CreationMakesItTheLivePopupAndHidesIt) {
  EXPECT_EQ(RewardTips::Ins.Get(), tips);
  EXPECT_FALSE(Open());
}

// Runs the rows against one popup and one wallet, resetting both balances on each pass. The row
// key is the placement joined to the extra text, so "gift_mfzs" with "_VideoUpgrade" finds the
// upgrade row and pays 5 gems.
TEST_F(RewardTipsTest, AVideoRewardShowsItsRowAndPaysTheBonus) {
  struct Case {
    const char* adType;
    const char* str;
    bool hasBonus;
    const char* des;
    int gems, coins;   // the wallets afterwards (3 gems, 100 coins before)
    int flying;        // icons on their way
    ui::Sprite bonusIcon;
  };
  // Worked amounts: gift_mfzs with a bonus gives 100 + 50 = 150 coins, the upgrade row 3 + 5 = 8
  // gems, and double_mfzs 3 + 10 = 13 gems. The box row shows that the icons do not depend on the
  // amount, since five fly for a bonus of 0.
  const Case cases[] = {
      {"gift_mfzs", "", true, "免费金币到账", 3, 150, 5, "coin"},
      {"gift_mfzs", "", false, "免费金币到账", 3, 100, 5, ""},  // no bonus, but its coins fly
      {"gift_mfzs", "_VideoUpgrade", true, "免费解锁完成", 8, 100, 5, "gem"},
      {"double_mfzs", "", true, "双倍收益开启", 13, 100, 5, "gem"},
      {"double_mfzs", "", false, "双倍收益开启", 3, 100, 0, ""},
      {"box_mfzs", "", true, "金币宝箱已领取", 3, 100, 5, "coin"},  // a bonus of 0 pays nothing
  };
  Prefs::SetInt(CoinCount::kKey, 100);
  CoinCount* wallet = AddCoinWallet();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adType) + c.str + (c.hasBonus ? " bonus" : ""));
    profile->SetGems(3);
    wallet->SetCount(100);
    // Blanks the bonus number and icon, or values left by the previous row could satisfy the
    // checks below.
    tips->txtNums[1]->text = "";
    tips->imgType[1]->sprite = ui::Sprite();
    tips->Show(c.hasBonus, c.adType, c.str);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Active(tips->objNormal));
    EXPECT_EQ(Active(tips->objBonus), c.hasBonus);
    EXPECT_TRUE(tips->txtDes->gameObject().activeSelf());
    // A placement reward explains itself with the description, so the plain amount is hidden. The
    // shop form does the reverse.
    EXPECT_FALSE(tips->txtNums[0]->gameObject().activeSelf());
    EXPECT_EQ(tips->txtDes->text, c.des);
    if (c.hasBonus) {
      EXPECT_EQ(tips->txtNums[1]->text, std::to_string(tips->FindData(std::string(c.adType) + c.str)->count));
      EXPECT_EQ(tips->imgType[1]->sprite, c.bonusIcon);
    }
    EXPECT_EQ(profile->gems(), c.gems);
    EXPECT_EQ(wallet->Count(), c.coins);
    EXPECT_EQ(animator->movingItemCount(), c.flying);
    // Icons still in flight would be added to the next row's count, so the animator is emptied
    // before the popup is closed.
    animator->Clear();
    tips->Hide();
  }
}

// Follows one burst from launch to landing, then a second one, to show where icons start in each
// case and that landed items return to the ready list.
TEST_F(RewardTipsTest, TheIconsFlyFromTheBonusIconToTheCounter) {
  tips->Show(true, "double_mfzs", "");
  ASSERT_EQ(animator->movingItemCount(), 5);
  // They fly inside the bonus part, from its icon, with the gem picture, 100 x 100.
  auto* origin = &tips->imgType[1]->transform();
  int under = 0;
  for (int i = 0; i < origin->childCount(); ++i)
    if (auto* item = origin->GetChild(i)->gameObject().GetComponent<ImageAnimationItem>()) {
      // Counts just the children that carry an animation item, so another child of the icon would
      // not be mistaken for a flying one.
      ++under;
      EXPECT_EQ(item->Img->sprite, ui::Sprite("gem"));
      EXPECT_EQ(item->Tr->sizeDelta, Vector2(100, 100));
    }
  EXPECT_EQ(under, 5);
  EXPECT_FLOAT_EQ(animator->references.CircleSize, 200);
  // 1.9 seconds is long enough to land and still short of the two-second close, so the landing is
  // not a side effect of the popup hiding.
  RunSeconds(1.9f);  // they have landed; nothing calls back
  EXPECT_EQ(animator->movingItemCount(), 0);
  EXPECT_EQ(animator->readyItemCount(), 5);
  // Without a bonus the bonus part is hidden: the icons start from the first icon.
  tips->Show(false, "gift_mfzs", "");
  ASSERT_EQ(animator->movingItemCount(), 5);
  // With no bonus part to start from, the burst hangs under the normal part's icon, and those five
  // are its only children.
  EXPECT_EQ(tips->imgType[0]->transform().childCount(), 5);
}

// A lookup that fails must stop before any effect: no popup, no mini video call, no payment and no
// icons. The last key is one letter short of a real row, which shows that the whole key has to
// match; an empty key matches nothing.
TEST_F(RewardTipsTest, NoRowForThePlacementShowsNothing) {
  const char* keys[][2] = {{"skin_mfzs", ""}, {"gift_mfzs", "_Other"}, {"", ""}, {"gift_mfzs_", "VideoUpgrad"}};
  Prefs::SetInt(CoinCount::kKey, 100);
  CoinCount* wallet = AddCoinWallet();
  for (auto& key : keys) {
    tips->Show(true, key[0], key[1]);
    EXPECT_FALSE(Open()) << key[0] << key[1];
  }
  EXPECT_TRUE(MiniVideoCalls().empty());
  EXPECT_EQ(profile->gems(), 3);
  EXPECT_EQ(wallet->Count(), 100);
  EXPECT_EQ(animator->movingItemCount(), 0);
  // The key is the placement and the extra text put together.
  tips->Show(false, "gift_mfzs_", "VideoUpgrade");
  EXPECT_TRUE(Open());
  EXPECT_EQ(tips->txtDes->text, "免费解锁完成");
}

// No CoinCount object is made here, so the bonus goes straight to the stored value: 40 + 50 = 90.
TEST_F(RewardTipsTest, CoinsWithoutAWalletInTheSceneGoToTheSavedBalance) {
  Prefs::SetInt(CoinCount::kKey, 40);
  tips->Show(true, "gift_mfzs", "");
  EXPECT_EQ(Prefs::GetInt(CoinCount::kKey, 0), 90);
}

// The second Show comes at 1.9 s and moves the close from 2.0 s to 3.9 s. The popup is therefore
// still open at 3.8 s and closed at 4.0 s.
TEST_F(RewardTipsTest, ItClosesAfterTwoSecondsAndBringsTheMiniVideoBack) {
  tips->Show(false, "double_mfzs", "");
  EXPECT_EQ(MiniVideoCalls(), (std::vector<std::string>{"close:mini_video"}));
  RunSeconds(1.9f);
  EXPECT_TRUE(Open());
  // A second reward while open starts the two seconds again and still remembers the mini video.
  tips->Show(false, "gift_mfzs", "");
  RunSeconds(1.9f);
  EXPECT_TRUE(Open());
  RunSeconds(0.2f);
  EXPECT_FALSE(Open());
  // Exactly one close and one place: the second Show found the mini video already hidden, and must
  // neither hide it again nor forget that it was showing at first.
  EXPECT_EQ(MiniVideoCalls(), (std::vector<std::string>{"close:mini_video", "place:mini_video"}));
  EXPECT_TRUE(KivoCanvas::IsShowingMiniVideo);
  // Without the mini video showing, closing leaves it off.
  KivoCanvas::HideMiniVideo();
  // HideMiniVideo may itself reach the SDK, so the log is emptied before the popup is tried again.
  dist.sequence.clear();
  tips->Show(false, "double_mfzs", "");
  tips->Hide();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(MiniVideoCalls().empty());
  // Runs beyond the two seconds to prove that nothing left over from the closed popup brings the
  // mini video back late.
  RunSeconds(2.5f);
  EXPECT_TRUE(MiniVideoCalls().empty());
}

// The button has to go the same way as the timed close, including the return of the mini video.
TEST_F(RewardTipsTest, TheCloseButtonHides) {
  tips->Show(false, "double_mfzs", "");
  ASSERT_TRUE(Open());
  tips->btnClose->Click();
  EXPECT_FALSE(Open());
  EXPECT_EQ(MiniVideoCalls().back(), "place:mini_video");
}

// Uses the other overload of Show, which takes two flags and two amounts and looks up no row. The
// gems stay at 3 in every case, so this form displays amounts and leaves payment to its caller.
TEST_F(RewardTipsTest, TheShopShowsItsAmountsAndGrantsNothing) {
  struct Case {
    bool hasBonus, isGem;
    int count, bonusCount;
    bool normal;
    ui::Sprite icon;
    ui::RectTransform* target;
  };
  // In the last case the count is 0, which hides the normal part and leaves the bonus of 500 alone
  // on view.
  const Case cases[] = {
      {false, true, 100, 0, true, "gem", nullptr},
      {true, true, 100, 35, true, "gem", nullptr},
      {true, false, 0, 500, false, "coin", nullptr},
  };
  for (const Case& c : cases) {
    tips->Show(c.hasBonus, c.isGem, c.count, c.bonusCount);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Active(tips->objNormal), c.normal);
    EXPECT_EQ(Active(tips->objBonus), c.hasBonus);
    EXPECT_FALSE(tips->txtDes->gameObject().activeSelf());
    // The amount is written even when its part is hidden: the last case expects "0" here.
    EXPECT_EQ(tips->txtNums[0]->text, std::to_string(c.count));
    EXPECT_EQ(tips->imgType[0]->sprite, c.icon);
    if (c.hasBonus) {
      EXPECT_EQ(tips->txtNums[1]->text, std::to_string(c.bonusCount));
      EXPECT_EQ(tips->imgType[1]->sprite, c.icon);
    }
    EXPECT_EQ(profile->gems(), 3);
    // Icons fly from whichever part is shown.
    EXPECT_EQ(animator->movingItemCount(), c.normal || c.hasBonus ? 5 : 0);
    animator->Clear();
  }
  // The popup stayed open between the cases, so this one wait closes it after the last Show.
  RunSeconds(2.1f);
  EXPECT_FALSE(Open());
}

// Takes away the target, then the start points, then the animator. In each state the reward has to
// go through without a flight.
TEST_F(RewardTipsTest, NoFlightWithoutAStartPointATargetOrAnAnimator) {
  tips->animGemTarget = nullptr;
  tips->Show(true, "double_mfzs", "");
  EXPECT_EQ(animator->movingItemCount(), 0);
  EXPECT_EQ(profile->gems(), 13);  // the bonus is paid all the same
  tips->animOriginal.clear();
  tips->Show(true, "gift_mfzs", "");
  EXPECT_EQ(animator->movingItemCount(), 0);
  tips->animOriginal = {tips->imgType[0]->GetComponent<ui::RectTransform>()};
  // Kept for last because the animator pointer is invalid from here on. That is why the final
  // check looks at the popup and not at the moving items.
  world->DestroyImmediate(&animator->gameObject());
  tips->Show(true, "gift_mfzs", "");
  EXPECT_TRUE(Open());
}

// Writes a row, reads it back, and checks that a refused row leaves the destination untouched.
TEST(AdTypeExtraRewardDataFile, RowsReadBackAndBadOnesAreRefused) {
  const AdTypeExtraRewardData row{"mission_mfzs", true, 20, "关卡奖励", true};
  AdTypeExtraRewardData back;
  std::string expected;
  ASSERT_TRUE(json_field::Codec<AdTypeExtraRewardData>::Read(json_field::Codec<AdTypeExtraRewardData>::Write(row),
                                                             back, expected));
  EXPECT_EQ(back, row);
  // In order: a negative count, a number where text belongs, a misspelled key, a list instead of
  // an object, and a fraction where a whole number belongs.
  const char* bad[] = {R"({"adType": "a", "count": -1})", R"({"adType": 3})", R"({"adTyp": "a"})", R"([1])",
                       R"({"count": 1.5})"};
  for (const char* text : bad) {
    // Starting from a filled row makes a partial write visible, because any changed field breaks
    // the comparison below.
    AdTypeExtraRewardData out = row;
    EXPECT_FALSE(json_field::Codec<AdTypeExtraRewardData>::Read(Json::parse(text), out, expected)) << text;
    EXPECT_EQ(out, row) << text;  // nothing half-read
  }
}

}  // namespace
}  // namespace bistro
