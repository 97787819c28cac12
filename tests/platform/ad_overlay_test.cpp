// The desktop distribution SDK's overlays as the window shows them: panels on
// the overlay's canvas, hit (or let through) by the world's EventSystem.
#include "platform/ad_overlay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "platform/desktop_distribution_sdk.h"

namespace bistro::testing {
namespace {

// Drives the desktop SDK's adverts and policy pages on a laid-out 1080 x 1920 UI and checks where
// their panels sit, which of them take touches and what result each advert reports. A game button
// fills the screen beneath them, so a touch the overlay lets through raises gameTaps. A test calls
// MakeSdk first, then opens something, finds its panel by id and taps through the EventSystem.
// Results and full-screen notices arrive by callback and collect in the fixture in the order they
// came.
class AdOverlayTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Cleared by hand because one test calls SetUp again on the same fixture object; without this
    // its second case would still hold the first case's result.
    results.clear();
    fullScreen.clear();
    gameTaps = 0;
    Layout();
    // The game's own full-screen button under everything the overlay shows.
    ui::RectTransform* back = Element("GameButton", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Img(back);
    back->gameObject().AddComponent<ui::Button>()->onClick.AddListener([this] { ++gameTaps; });
    world->CreateGameObject("EventSystem")->AddComponent<ui::EventSystem>();
    // The tests' timings hang on these lengths: a video tapped at 2 of 5 seconds is unfinished,
    // and so is an interstitial tapped at 1 of 3.
    settings.rewardedVideoSeconds = 5;
    settings.interstitialSeconds = 3;
  }
  void TearDown() override {
    sdk.reset();
    Distribution::Use(nullptr);
    UiFixture::TearDown();
  }
  // Needs the world and the settings from SetUp, so it comes after both. The callback records true
  // when a full-screen advert opens and false when it closes.
  void MakeSdk() {
    sdk = std::make_unique<DesktopDistributionSdk>(settings, nullptr, /*headless=*/false, 1);
    Distribution::Use(sdk.get());
    Distribution::Install(*world);
    sdk->AttachWorld(world.get());
    sdk->onFullScreenAd = [this](bool open) { fullScreen.push_back(open); };
  }
  void Open(const std::string& name) {
    sdk->OpenAd(name, [this](AdResult r, const AdResultParams&) { results.push_back(r); }, nullptr);
  }
  GameObject* Panel(const std::string& id) { return sdk->overlay().Find(id); }
  // The centre of an object's rectangle on the screen (pixels, bottom-left origin).
  Vector2 CentreOf(GameObject& go) {
    // Layout is run here so that the rectangle is current even when no frame has passed since the
    // panel was made.
    ui::LayoutUi(*world, 1080, 1920);
    return go.GetComponent<ui::RectTransform>()->screenRect().center();
  }
  // Names the front-most object under a point, or gives an empty string when nothing is hit.
  std::string TopHitAt(Vector2 p) {
    ui::LayoutUi(*world, 1080, 1920);
    auto hits = ui::EventSystem::current()->RaycastAll(p);
    return hits.empty() ? "" : hits[0].gameObject->name;
  }
  // The press and the release each get a frame of their own; set back to back, the release would
  // overwrite the press before a frame could read it.
  void TapAt(Vector2 p) {
    InputFeed::SetTouch(true, p);
    RunFrames(1);
    InputFeed::SetTouch(false, p);
    RunFrames(1);
  }

  SettingsData settings;
  std::unique_ptr<DesktopDistributionSdk> sdk;
  std::vector<AdResult> results;
  std::vector<bool> fullScreen;
  int gameTaps = 0;
};

TEST_F(AdOverlayTest, AFullScreenAdvertIsAPanelAboveTheGameWhoseCloseButtonTheEventSystemHits) {
  struct Case {
    const char* ad;
    float closeAfter;  // seconds before the tap
    AdResult expected;
  };
  const Case cases[] = {
      {"gift_mfzs", 2, AdResult::Failed},   // a video closed before its end
      {"level_win", 1, AdResult::Success},  // an interstitial closed at any time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    MakeSdk();
    Open(c.ad);
    GameObject* panel = Panel("FullScreenAd");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(panel->transform().root().gameObject().sceneId(), World::kPersistentScene) << "kept across scene loads";
    auto* title = panel->transform().Find("Title")->gameObject().GetComponent<ui::Text>();
    EXPECT_EQ(title->text, std::string("广告 · ") + c.ad);
    RunSeconds(c.closeAfter);
    auto* countdown = panel->transform().Find("Countdown")->gameObject().GetComponent<ui::Text>();
    EXPECT_NE(countdown->text.find(" 秒"), std::string::npos);
    // The backdrop takes the touches that would reach the game.
    EXPECT_EQ(TopHitAt({540, 300}), "FullScreenAd");
    Transform* close = panel->transform().Find("Close");
    ASSERT_NE(close, nullptr);
    const Vector2 at = CentreOf(close->gameObject());
    EXPECT_EQ(TopHitAt(at), "Close");
    EXPECT_TRUE(results.empty());
    TapAt(at);
    EXPECT_EQ(results, std::vector<AdResult>{c.expected});
    EXPECT_EQ(fullScreen, (std::vector<bool>{true, false}));
    EXPECT_EQ(Panel("FullScreenAd"), nullptr);
    RunFrames(2);
    EXPECT_EQ(TopHitAt({540, 300}), "GameButton") << "the panel is gone";
    // The tap that closed the advert must not also reach the game button lying under it.
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(results.size(), 1u);
    TearDown();  // a fresh world for the next case
    SetUp();
  }
}

TEST_F(AdOverlayTest, AVideoLeftToItsEndSucceedsAndItsClockRunsWhileTheGameIsPaused) {
  MakeSdk();
  Time::timeScale = 0;  // the game pauses while the advert is open
  Open("gift_mfzs");
  // With timeScale at 0 game time stands still, so the advert must count real time: at 4.8 seconds
  // the 5-second video is still open, at 5.2 it has ended.
  RunSeconds(4.8f);
  EXPECT_TRUE(results.empty());
  ASSERT_NE(Panel("FullScreenAd"), nullptr);
  RunSeconds(0.4f);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Success});
  EXPECT_EQ(Panel("FullScreenAd"), nullptr);
  // timeScale is static and outlives this test's objects, so it is put back here.
  Time::timeScale = 1;
}

TEST_F(AdOverlayTest, BannerAndPiecesSitWhereTheGameSaysAndLetTouchesThrough) {
  MakeSdk();
  sdk->OpenAd("banner", nullptr, nullptr);
  sdk->OpenSelfRenderAd({100, 200, 300, 400}, "load_msg");
  // This variant waits for loading, so its panel is absent right after the call and present one
  // frame later, while the other two calls need no such wait.
  sdk->OpenSelfRenderAdWhenReady({600, 100, 400, 200}, "mini_video");
  EXPECT_EQ(Panel("MiniVideo"), nullptr) << "not before it has loaded";
  RunFrames(1);
  ASSERT_NE(Panel("Banner"), nullptr);
  ASSERT_NE(Panel("NativeAd"), nullptr);
  ASSERT_NE(Panel("MiniVideo"), nullptr);
  ui::LayoutUi(*world, 1080, 1920);
  const ui::Rect banner = Panel("Banner")->GetComponent<ui::RectTransform>()->screenRect();
  ExpectRect(banner, 0, 0, 1080, 170);
  // Top-left origin, y down, in the 1080 x 1920 canvas: the screen counts y up from the bottom.
  ExpectRect(Panel("NativeAd")->GetComponent<ui::RectTransform>()->screenRect(), 100, 1920 - 200 - 400, 300, 400);
  // The bottom edge is 1920 - 100 - 200 = 1620: the canvas height less the distance from the top
  // less the panel's own height.
  ExpectRect(Panel("MiniVideo")->GetComponent<ui::RectTransform>()->screenRect(), 600, 1920 - 100 - 200, 400, 200);
  // The second point is the native advert's centre: x = 100 + 300 / 2 = 250, y = 1320 + 400 / 2 =
  // 1520.
  for (Vector2 p : {banner.center(), Vector2{250, 1520}}) {
    EXPECT_EQ(TopHitAt(p), "GameButton");
  }
  TapAt(banner.center());
  EXPECT_EQ(gameTaps, 1);
  for (const char* piece : {"banner", "load_msg", "mini_video"}) sdk->CloseAd(piece);
  for (const char* id : {"Banner", "NativeAd", "MiniVideo"}) EXPECT_EQ(Panel(id), nullptr) << id;
  EXPECT_TRUE(fullScreen.empty()) << "pieces never pause the game";
}

TEST_F(AdOverlayTest, APieceOpenedDuringAFullScreenAdvertStaysUnderIt) {
  MakeSdk();
  Open("gift_mfzs");
  RunFrames(1);
  sdk->OpenSelfRenderAd({100, 200, 300, 400}, "load_msg");  // the exit dialog's native advert
  ASSERT_NE(Panel("NativeAd"), nullptr);
  ASSERT_NE(Panel("FullScreenAd"), nullptr);
  // Later siblings draw on top, so the full-screen panel must keep the higher index although the
  // native advert was opened after it.
  EXPECT_GT(Panel("FullScreenAd")->transform().GetSiblingIndex(), Panel("NativeAd")->transform().GetSiblingIndex());
  EXPECT_EQ(TopHitAt(CentreOf(*Panel("NativeAd"))), "FullScreenAd");
}

TEST_F(AdOverlayTest, PolicyPagesShowTheirLocalTextAndClose) {
  MakeSdk();
  struct Case {
    // A pointer to the opening method lets both pages go through the same checks.
    void (DesktopDistributionSdk::*open)();
    const char* title;
    const char* inText;
  };
  for (const Case& c : {Case{&DesktopDistributionSdk::OpenPrivacyPolicy, "隐私政策 Privacy Policy", "privacy"},
                        Case{&DesktopDistributionSdk::OpenUserAgreement, "用户协议 User Agreement", "agree"}}) {
    SCOPED_TRACE(c.title);
    (sdk.get()->*c.open)();
    GameObject* page = Panel("Page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->transform().Find("Title")->gameObject().GetComponent<ui::Text>()->text, c.title);
    const std::string body = page->transform().Find("Body")->gameObject().GetComponent<ui::Text>()->text;
    EXPECT_NE(body.find(c.inText), std::string::npos);
    EXPECT_NE(body.find("游戏"), std::string::npos) << "Chinese and English";
    Transform* close = page->transform().Find("Close");
    TapAt(CentreOf(close->gameObject()));
    // Both pages use the id "Page", so the first must be gone before the second opens, or the
    // lookup could find the old one.
    EXPECT_EQ(Panel("Page"), nullptr);
  }
  EXPECT_EQ(gameTaps, 0);
}

TEST_F(AdOverlayTest, TheOverlayForgetsAWorldThatEnds) {
  MakeSdk();
  Open("level_win");
  // The world goes while the advert is open and the SDK lives on; the overlay must drop its panel
  // instead of keeping a pointer into the dead world.
  world.reset();
  EXPECT_FALSE(sdk->overlay().attached());
  EXPECT_EQ(Panel("FullScreenAd"), nullptr);
  // With no world left to run frames, the clock is moved by hand; 5 seconds is past the
  // interstitial's 3, so it ends with Success.
  sdk->Update(5);  // the advert still ends, with nothing to remove
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Success});
}

}  // namespace
}  // namespace bistro::testing
