// The two coin offers: the VIP coin card's popup and the idle booth's popup,
// on real coins that fly into a real wallet.
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/coin_fixture.h"
#include "game/economy/player_profile.h"
#include "game/levels/service_stats.h"
#include "game/monetization/rv_coins_ui_manager.h"
#include "game/monetization/rv_offline_coins_canvas.h"
#include "game/monetization/shop_manager_link.h"
#include "platform/fake_distribution_sdk.h"
#include "platform/fake_publisher_sdk.h"

namespace bistro::testing {
namespace {

// Stands in for the shop and notes the flag of each call, so a test can see that it was opened,
// how often, and whether this was reported as a click.
class OfferShopProbe final : public Component, public IShopManager {
  BISTRO_COMPONENT(OfferShopProbe)
 public:
  template <class V>
  void Fields(V&) {}
  std::vector<bool> opens;  // the click flag of each opening
  void ShowUI(bool isClick) override { opens.push_back(isClick); }
};
BISTRO_COMPONENT_IMPL(OfferShopProbe)

class CoinOffersTest : public CoinFixture {
 protected:
  void SetUp() override {
    CoinFixture::SetUp();
    // No video is ready unless a test says so, which makes each visible video button the result of
    // a line in that test.
    dist.readyByDefault = false;
    Distribution::Use(&dist);
    Publisher::Use(&publisher);
    Floor();
    wallet = Wallet();
    cook = Cook({-4, 0, 0});
    payer = world->CreateGameObject("Table")->AddComponent<CoinReporterProbe>();
    RunFrames(1);
  }
  // The world goes down first and the two fakes are withdrawn after it, so anything that runs
  // during the base teardown still finds them. Both are members and outlive this call.
  void TearDown() override {
    CoinFixture::TearDown();
    Publisher::Use(nullptr);
    Distribution::Use(nullptr);
  }

  ui::Button* AddButton(GameObject& parent, const std::string& name) {
    return world->CreateGameObject(name, &parent.transform())->AddComponent<ui::Button>();
  }
  ui::Text* AddText(GameObject& parent, const std::string& name) {
    return world->CreateGameObject(name, &parent.transform())->AddComponent<ui::Text>();
  }
  // The VIP popup with every button; the shares are copies of a kinematic card far away.
  RVCoinsUIManager* VipOffer() {
    Coin* card = MakeCoin({30, 5, 30});
    // Kinematic, so the card hangs where it was made and does not fall while the offer uses it as
    // the pattern for the extra shares.
    card->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* root = world->CreateGameObject("VipOffer");
    // The root stays off until every field is filled, so the component first becomes active with
    // its popup, buttons and texts in place.
    root->SetActive(false);
    GameObject* popup = world->CreateGameObject("Popup", &root->transform());
    popup->SetActive(false);
    auto* offer = root->AddComponent<RVCoinsUIManager>();
    offer->popup = popup;
    offer->coinCardPrefab = &card->gameObject();
    offer->rvButton = AddButton(*popup, "Video");
    offer->closeButton = AddButton(*popup, "Close");
    offer->freeButton = AddButton(*popup, "Free");
    offer->gemsButton = AddButton(*popup, "Gems");
    offer->coinCountText = AddText(*popup, "Count");
    offer->multipliedCoinCountText = AddText(*popup, "Triple");
    root->SetActive(true);
    return offer;
  }
  // The idle popup has no free or gems button and needs no card prefab. A watched video raises the
  // value of each coin to 3, where the VIP offer adds copies of the card. The root is again
  // switched on last.
  RVOfflineCoinsCanvas* IdleOffer() {
    GameObject* root = world->CreateGameObject("IdleOffer");
    root->SetActive(false);
    GameObject* popup = world->CreateGameObject("Popup", &root->transform());
    popup->SetActive(false);
    auto* offer = root->AddComponent<RVOfflineCoinsCanvas>();
    offer->popup = popup;
    offer->rvButton = AddButton(*popup, "Video");
    offer->closeButton = AddButton(*popup, "Close");
    offer->coinCountText = AddText(*popup, "Count");
    offer->multipliedCoinCountText = AddText(*popup, "Triple");
    root->SetActive(true);
    return offer;
  }
  // The wallet once every coin in the air has landed.
  int WalletAfterFlights() {
    RunSeconds(2);
    return wallet->GetCoins();
  }
  std::vector<std::string> CustomEvents() const {
    std::vector<std::string> out;
    // Passes over publisher events of other kinds and keeps the order of the rest, so back() is
    // the latest one. A missing key reads as an empty string.
    for (const Json& e : publisher.events)
      if (e.value("event", "") == "CustomEvent") out.push_back(e.value("name", ""));
    return out;
  }

  FakeDistributionSdk dist;
  FakePublisherSdk publisher;
  CoinCount* wallet = nullptr;
  MainPlayer* cook = nullptr;
  CoinReporterProbe* payer = nullptr;
};

TEST_F(CoinOffersTest, TheVipPopupShowsTheCardAndItsTripleAndRefusesASecondCard) {
  RVCoinsUIManager* offer = VipOffer();
  dist.ready["box_mfzs"] = true;
  CoinGroup* group = Drop(1, payer, {3, 0.05f, 0}, 12);
  ASSERT_TRUE(offer->ShowUI(*group, payer));
  // The card is worth 12 and the popup promises three times that, 36.
  EXPECT_EQ(offer->coinCountText->text, "12");
  EXPECT_EQ(offer->multipliedCoinCountText->text, "36");
  EXPECT_TRUE(offer->rvButton->gameObject().activeSelf());
  EXPECT_TRUE(offer->popup->activeSelf());
  EXPECT_EQ(CustomEvents(), std::vector<std::string>{"ShowVIPCoinsMultiplier:"});

  CoinGroup* second = Drop(1, payer, {6, 0.05f, 0}, 5);
  EXPECT_FALSE(offer->ShowUI(*second, payer)) << "one offer at a time";
  // The refused call must leave the first offer untouched, both its group and its texts.
  EXPECT_EQ(offer->coinGroup.Get(), group);
  EXPECT_EQ(offer->coinCountText->text, "12");

  // Hiding ends the first offer without paying it, which frees the popup for the second card.
  // Readiness is then changed before ShowUI, because the video button is set when the popup opens.
  offer->HideUI();
  dist.ready["box_mfzs"] = false;
  ASSERT_TRUE(offer->ShowUI(*second, payer));
  EXPECT_FALSE(offer->rvButton->gameObject().activeSelf()) << "no video ready, no video button";
}

TEST_F(CoinOffersTest, EachWayOutOfTheVipPopupPaysItsShare) {
  // One row per exit: the button to press, how a video ends if there is one, and what must follow.
  // A failed video is no exit at all: it pays nothing and leaves the offer open. The event is null
  // when nothing is sent after the opening.
  struct Case {
    const char* name;
    const char* press;
    AdResult video;  // for the video button
    int paid;
    bool stillShowing;
    const char* event;
  } cases[] = {
      {"close", "Close", AdResult::Success, 12, false, nullptr},
      {"free", "Free", AdResult::Success, 36, false, "FreeVIPCoinsMultiplier"},
      {"gems", "Gems", AdResult::Success, 36, false, "BuyVIPCoinsMultiplier"},
      {"video watched", "Video", AdResult::Success, 36, false, "VIPCoinsMultiplier"},
      {"video failed", "Video", AdResult::Failed, 0, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RVCoinsUIManager* offer = VipOffer();
    dist.ready["box_mfzs"] = true;
    PlayerProfile::Instance()->SetGems(20);
    // Removes the mark left by the free case, so the check near the end sees what this case wrote.
    Prefs::DeleteAll();
    publisher.events.clear();
    wallet->SetCount(0);
    // The payer and the world's statistics live through all the cases, so the checks compare
    // differences and not totals.
    const int reportsBefore = payer->reports;
    const int droppedBefore = ServiceStats::Of(*world).coinsDropped;
    CoinGroup* group = Drop(1, payer, {3, 0.05f, 0}, 12);
    ASSERT_TRUE(offer->ShowUI(*group, payer));
    ui::Button* button = nullptr;
    for (ui::Button* b : {offer->rvButton.Get(), offer->closeButton.Get(), offer->freeButton.Get(),
                          offer->gemsButton.Get()})
      if (b->gameObject().name == c.press) button = b;
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->Click());
    // The click only starts the video. The fake holds it until FinishVideo delivers the result,
    // and the payment depends on that result.
    if (std::string(c.press) == "Video") {
      ASSERT_TRUE(dist.FinishVideo(c.video));
    }
    EXPECT_EQ(WalletAfterFlights(), c.paid);
    // Three shares of 12 make 36, but the first is the card already on the floor. Just the two
    // extra ones are added to the count: 36 - 12 = 24. Closing pays the card alone and adds
    // nothing.
    EXPECT_EQ(ServiceStats::Of(*world).coinsDropped - droppedBefore, c.paid == 36 ? 24 : 0)
        << "the extra shares count as paid out";
    EXPECT_EQ(offer->showing, c.stillShowing);
    EXPECT_EQ(group->collected, !c.stillShowing);
    EXPECT_EQ(payer->reports - reportsBefore, c.stillShowing ? 0 : 2) << "the card's own report and the offer's";
    // The gems button costs 15, so 20 become 5; the other ways out leave the gems alone.
    EXPECT_EQ(PlayerProfile::Instance()->gems(), std::string(c.press) == "Gems" ? 5 : 20);
    EXPECT_EQ(Prefs::GetInt("hasUsedVIPCoinsMultiplier", 0), std::string(c.press) == "Free" ? 1 : 0);
    const std::vector<std::string> events = CustomEvents();
    if (c.event) {
      EXPECT_EQ(events.back(), c.event);
    } else {
      EXPECT_EQ(events.size(), 1u) << "only the opening";
    }
    // After the failed video the offer is still open, so it is hidden before its object goes. The
    // next case builds its own.
    offer->HideUI();
    world->Destroy(&offer->gameObject());
    RunFrames(1);
  }
}

TEST_F(CoinOffersTest, TooFewGemsOpensTheShopAndGrantsNothing) {
  for (bool withShop : {true, false}) {
    SCOPED_TRACE(withShop ? "with a shop" : "no shop");
    OfferShopProbe* shop = nullptr;
    if (withShop) {
      shop = world->CreateGameObject("Shop")->AddComponent<OfferShopProbe>();
      IShopManager::Instance = shop;
    } else {
      // The second pass has no shop to open, and the purchase must still come back without paying
      // or crashing.
      IShopManager::Instance = nullptr;
    }
    RVCoinsUIManager* offer = VipOffer();
    // One gem short of the price of 15, the closest amount that must be refused.
    PlayerProfile::Instance()->SetGems(14);
    wallet->SetCount(0);
    CoinGroup* group = Drop(1, payer, {3, 0.05f, 0}, 12);
    ASSERT_TRUE(offer->ShowUI(*group, payer));
    offer->BuyWithGems();
    EXPECT_EQ(WalletAfterFlights(), 0);
    EXPECT_EQ(PlayerProfile::Instance()->gems(), 14);
    // A refused purchase keeps the offer open and the card uncollected, so the player can still
    // choose another way out.
    EXPECT_TRUE(offer->showing);
    EXPECT_FALSE(group->collected);
    if (shop) {
      EXPECT_EQ(shop->opens, std::vector<bool>{false});
    }
    offer->HideUI();
    world->Destroy(&offer->gameObject());
    RunFrames(1);
  }
}

TEST_F(CoinOffersTest, AGroupWithNoCoinsLeftPaysNothingButThePopupCloses) {
  RVCoinsUIManager* vip = VipOffer();
  CoinGroup* group = Drop(1, payer, {3, 0.05f, 0}, 12);
  ASSERT_TRUE(vip->ShowUI(*group, payer));
  // The coin disappears while its group stays and the popup is open. The frame after it lets the
  // destruction take effect before the button is used.
  world->Destroy(&group->coins[0]->gameObject());
  RunFrames(1);
  vip->BuyFree();
  EXPECT_FALSE(vip->showing);
  // With no coin to pay out, the payer must not hear of a payment either.
  EXPECT_EQ(payer->reports, 0);

  RVOfflineCoinsCanvas* idle = IdleOffer();
  CoinGroup* idleGroup = Drop(2);
  ASSERT_TRUE(idle->ShowUI(*idleGroup));
  // Empties the whole idle group of two, so closing finds nothing to send to the wallet.
  for (const Ref<Coin>& c : idleGroup->coins) world->Destroy(&c->gameObject());
  RunFrames(1);
  idle->Close();
  EXPECT_FALSE(idle->showing);
  EXPECT_EQ(WalletAfterFlights(), 0);
}

TEST_F(CoinOffersTest, FiveIdleCoinsPayFiveOrFifteen) {
  struct Case {
    const char* name;
    bool video;
    int paid;
  } cases[] = {{"taken", false, 5}, {"video", true, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RVOfflineCoinsCanvas* offer = IdleOffer();
    // The idle offer depends on both SDKs: the publisher must report a rewarded video before the
    // button shows, and the distribution SDK then plays it.
    publisher.rewardedAvailable = true;
    dist.ready["box_mfzs"] = true;
    wallet->SetCount(0);
    CoinGroup* group = Drop(5);
    ASSERT_TRUE(offer->ShowUI(*group));
    EXPECT_EQ(offer->coinCountText->text, "5");
    EXPECT_EQ(offer->multipliedCoinCountText->text, "15");
    EXPECT_TRUE(offer->rvButton->gameObject().activeSelf());
    // The refused group must not be paid with the first one: the wallet ends at exactly 5 or 15.
    EXPECT_FALSE(offer->ShowUI(*Drop(1))) << "one offer at a time";
    if (c.video) {
      EXPECT_TRUE(offer->rvButton->Click());
      ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
    } else {
      EXPECT_TRUE(offer->closeButton->Click());
    }
    EXPECT_EQ(WalletAfterFlights(), c.paid);
    EXPECT_FALSE(offer->showing);
    // Coins that have reached the wallet may be gone by now, so only those still there are
    // checked. With the video each is worth 3, which makes 5 x 3 = 15.
    for (const Ref<Coin>& coin : group->coins)
      if (coin) {
        EXPECT_EQ(coin->value, c.video ? 3 : 1);
      }
    world->Destroy(&offer->gameObject());
    RunFrames(1);
  }
  // The distribution SDK's video is still marked ready from the loop, so the hidden button can
  // only come from the publisher's answer.
  publisher.rewardedAvailable = false;
  RVOfflineCoinsCanvas* offer = IdleOffer();
  ASSERT_TRUE(offer->ShowUI(*Drop(1)));
  EXPECT_FALSE(offer->rvButton->gameObject().activeSelf()) << "the publisher reports no video";
}

}  // namespace
}  // namespace bistro::testing
