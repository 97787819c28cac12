/*
 * Drives the KivoCanvas types and the exit dialog against a fake distribution SDK and checks both
 * the scene and what reached the SDK. Most tests call Launch, which builds the bridge scene and
 * runs one frame, because the canvases fill static references such as the main instance and the
 * tip template that later calls depend on. Time moves in quarter-second frames, so waits can be
 * counted in frames. Some tests write further scenes or a config file to the temporary asset
 * folder and load them on top of that start.
 */
#include "game/edition/kivo_canvas.h"

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/ui/canvas_group.h"
#include "game/edition/asset_text.h"
#include "game/edition/close_mini_video.h"
#include "game/edition/popup_exit_game.h"
#include "tests/game/edition/edition_fixture.h"

namespace bistro::testing {
namespace {

class KivoCanvasTest : public EditionFixture {
 protected:
  // Finds active items only, so neither the hidden template nor an idle item counts as a tip on
  // screen.
  std::vector<Orvel::TipsItem*> ActiveTips() const { return world->FindObjectsOfType<Orvel::TipsItem>(); }
  // Includes inactive items, so the template and idle ones count. An unchanged number means no new
  // item was made.
  int TipItems() const { return static_cast<int>(world->FindObjectsOfType<Orvel::TipsItem>(true).size()); }
  ui::CanvasGroup& Group() const { return *exitPopup->gameObject().GetComponent<ui::CanvasGroup>(); }
  void Click(const char* button) {
    world->Find(std::string("ExitCanvas/") + button)->GetComponent<ui::Button>()->Click();
  }
};

TEST_F(KivoCanvasTest, ATipRisesFadesAndItsItemIsReused) {
  Launch();
  ASSERT_NE(KivoCanvas::staticTipsItem.Get(), nullptr);
  EXPECT_FALSE(KivoCanvas::staticTipsItem->gameObject().activeSelf()) << "the template stays hidden";
  KivoCanvas::ShowTips("广告未加载");
  ASSERT_EQ(ActiveTips().size(), 1u);
  Orvel::TipsItem* first = ActiveTips()[0];
  EXPECT_EQ(first->transform().parent(), KivoCanvas::transTips.Get());
  // Four quarter-second frames make 1 s. The bounds below are wide (a height of 35 to 115, an
  // alpha of 0.1 to 0.9) because they check that the tip is under way, not its exact curve.
  RunFrames(4, kQuarter);  // 1 s: half way
  EXPECT_NEAR(first->transform().localPosition().y, 75, 40);
  EXPECT_GT(first->tip->color.a, 0.1f);
  EXPECT_LT(first->tip->color.a, 0.9f);
  KivoCanvas::ShowTips("视频未播放完成");  // while the first is up: a second item
  EXPECT_EQ(ActiveTips().size(), 2u);
  // 2.5 s more is enough for both tips to end, and both items must then wait in the queue for
  // reuse.
  RunFrames(10, kQuarter);
  EXPECT_TRUE(ActiveTips().empty()) << "both finished and went idle";
  EXPECT_EQ(KivoCanvas::queueTipsItems.size(), 2u);
  const int made = TipItems();
  KivoCanvas::ShowTips("again");
  EXPECT_EQ(TipItems(), made) << "an idle item is reused";
  ASSERT_EQ(ActiveTips().size(), 1u);
  Orvel::TipsItem* reused = ActiveTips()[0];
  // A finished item was left raised and faded, so reuse has to reset its height, text and alpha.
  EXPECT_EQ(reused->transform().localPosition().y, 0);
  EXPECT_EQ(reused->tip->text, "again");
  EXPECT_EQ(reused->tip->color.a, 1) << "readable again";
}

TEST_F(KivoCanvasTest, WithoutTheMainCanvasNoTipShows) {
  Launch();
  // Destroyed at once, not at the end of a frame, so the main canvas is gone when the tip is asked
  // for. The tips canvas is still there, so it is the missing main canvas that stops the tip.
  world->DestroyImmediate(&KivoCanvas::Instance->gameObject());
  KivoCanvas::ShowTips("x");
  EXPECT_TRUE(ActiveTips().empty());
}

TEST_F(KivoCanvasTest, EscapeOpensTheExitDialogAndItsButtonsCloseOrQuit) {
  Launch();
  EXPECT_FALSE(PopupExitGame::IsActive);
  // The dialog's closed state is read from its CanvasGroup: invisible and letting clicks through.
  EXPECT_EQ(Group().alpha, 0);
  EXPECT_FALSE(Group().blocksRaycasts);
  PressKey("Escape");
  EXPECT_TRUE(PopupExitGame::IsActive);
  EXPECT_EQ(Group().alpha, 1);
  EXPECT_TRUE(Group().interactable);
  EXPECT_EQ(Placed(dist), (std::vector<std::string>{"load_msg"}));
  // PressKey has itself run two frames, one with the key down and one with it up. These two more
  // take the time well past the interstitial's half second.
  RunFrames(2, kQuarter);
  EXPECT_EQ(dist.Opens("exit_game"), 1) << "its interstitial after half a second";
  PressKey("Escape");
  RunFrames(2, kQuarter);
  EXPECT_EQ(dist.Opens("exit_game"), 1) << "an open dialog does not open again";

  Click("Cancel");
  EXPECT_FALSE(PopupExitGame::IsActive);
  EXPECT_EQ(Group().alpha, 0);
  EXPECT_EQ(dist.closed.back(), "load_msg");
  // Opened again for each button, since the one before closed it. Cancel and Close only hide the
  // dialog, and Sure alone asks the application to quit.
  exitPopup->Show();
  Click("Close");
  EXPECT_FALSE(PopupExitGame::IsActive);
  EXPECT_FALSE(Application::QuitRequested());
  exitPopup->Show();
  Click("Sure");
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(KivoCanvasTest, SpecialEventsTakeOverTheDialog) {
  Launch();
  std::vector<std::string> heard;
  PopupExitGame::SubscribeSpecialShow([&] { heard.push_back("show"); });
  exitPopup->Show();
  EXPECT_FALSE(PopupExitGame::IsActive) << "the special show replaces the dialog";
  // Without a show handler the next Show opens the ordinary dialog, which is why "show" is heard
  // only once below.
  PopupExitGame::UnsubscribeSpecialShow();
  PopupExitGame::SubscribeSpecialHide([&] { heard.push_back("hide"); });
  PopupExitGame::SubscribeSpecialExit([&] { heard.push_back("exit"); });
  exitPopup->Show();
  exitPopup->QuitGame();
  // The order matters: QuitGame runs the exit handler first and the hide handler after it.
  EXPECT_EQ(heard, (std::vector<std::string>{"show", "exit", "hide"}));
  EXPECT_FALSE(PopupExitGame::IsActive);
  EXPECT_FALSE(Application::QuitRequested()) << "the special exit replaces quitting";
  // Drops the hide and exit handlers, so the same QuitGame now reaches the application.
  PopupExitGame::ClearEvent();
  exitPopup->QuitGame();
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(KivoCanvasTest, WhereTheSdkHasItsOwnExitDialogThatOneOpens) {
  // Set before Launch so that the bridge finds it from its start.
  dist.supportExit = true;
  Launch();
  PressKey("Escape");
  EXPECT_EQ(dist.exitDialogOpens, 1);
  EXPECT_FALSE(PopupExitGame::IsActive);
}

TEST_F(KivoCanvasTest, TheMiniVideoShowsInTheTownOnlyAtTheTargetsPlace) {
  Launch();
  // Outside the town nothing is placed with the SDK, yet this first call already gives the
  // mini-video rectangle the target's size and position.
  KivoCanvas::ShowMiniVideo(nullptr);
  EXPECT_FALSE(KivoCanvas::IsShowingMiniVideo) << "not the town";
  EXPECT_TRUE(Placed(dist).empty());
  ui::RectTransform* mini = KivoCanvas::s_miniVideoRect.Get();
  ui::RectTransform* target = KivoCanvas::s_targetMiniRect.Get();
  ASSERT_TRUE(mini && target);
  EXPECT_EQ(mini->sizeDelta, target->size()) << "sized like the target the first time";
  EXPECT_EQ(mini->transform().position(), target->transform().position());

  // A scene of this name is enough to count as the town, it needs no content.
  world->CreateScene("TownScene");
  KivoCanvas::ShowMiniVideo(nullptr);
  EXPECT_TRUE(KivoCanvas::IsShowingMiniVideo);
  EXPECT_EQ(Placed(dist), (std::vector<std::string>{"mini_video"}));
  // 300 by 500 is the target's size in the bridge scene. The mini-video rectangle itself began at
  // 100 by 100.
  EXPECT_NEAR(LastPlacedRect(dist).width, 300, 1);
  EXPECT_NEAR(LastPlacedRect(dist).height, 500, 1);
  // The exit dialog hides it and brings it back.
  exitPopup->Show();
  EXPECT_FALSE(KivoCanvas::IsShowingMiniVideo);
  exitPopup->Hide();
  EXPECT_TRUE(KivoCanvas::IsShowingMiniVideo);
}

TEST_F(KivoCanvasTest, InTestModeTheSdksPiecesStayClosed) {
  dist.packageConfig["PackageMode"] = "1";
  Launch(true);
  // The town is present, so a mini-video that stays closed here is held back by test mode and not
  // by the place.
  world->CreateScene("TownScene");
  KivoCanvas::ShowBanner();
  KivoCanvas::ShowNative();
  KivoCanvas::ShowMiniVideo(nullptr);
  KivoCanvas::HideMiniVideo();
  KivoCanvas::HideNative();
  // The hide calls must not reach the SDK either, as nothing was opened.
  EXPECT_TRUE(dist.sequence.empty());
}

TEST_F(KivoCanvasTest, CloseMiniVideoKeepsItHiddenForItsFirstSeconds) {
  Launch();
  world->CreateScene("TownScene");
  KivoCanvas::ShowMiniVideo(nullptr);
  ASSERT_TRUE(KivoCanvas::IsShowingMiniVideo);
  world->CreateGameObject("Hider")->AddComponent<CloseMiniVideo>();
  RunFrames(1, kQuarter);
  EXPECT_FALSE(KivoCanvas::IsShowingMiniVideo);
  std::vector<float> hiddenAt;
  for (int f = 0; f < 20; ++f) {
    // Shown before the frame runs, so a hidden reading after it means the component hid the video
    // during that very frame.
    KivoCanvas::ShowMiniVideo(nullptr);  // something shows it again every frame
    RunFrames(1, kQuarter);
    if (!KivoCanvas::IsShowingMiniVideo) hiddenAt.push_back(Time::realtimeSinceStartup);
  }
  // 20 frames cover 5 s, yet only three end hidden, so the component stops by itself and the video
  // stays up afterwards.
  ASSERT_EQ(hiddenAt.size(), 3u);
  EXPECT_NEAR(hiddenAt[2] - hiddenAt[0], 2, 0.3f) << "at 1, 2 and 3 s";
}

TEST_F(KivoCanvasTest, TheLoadingCanvasFollowsTheConfigFile) {
  Launch();
  {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the loading scene reads it.
    std::ofstream(assets.dir() + "/config.txt") << "splash\nmainscene\n";
  }
  assets.Write("scenes/Main", R"({"objects": [{"name": "MainThing"}]})");
  assets.Write("scenes/Splash", R"({"objects": [
    {"name": "Loading", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "KivoCanvas", "CanvasType": 9, "loadingSceneName": "Main", "logoSplash": "logo",
         "imgLoading": "Fill", "imgLoadingBg": "Bg"}],
     "children": [{"name": "Bg", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "plain"}]},
                  {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 0}]}]}]})");
  SceneManager::LoadScene("Splash");
  RunFrames(1, kQuarter);
  ASSERT_NE(world->Find("Loading/Bg"), nullptr);
  // The scene gives this image the sprite "plain", so finding "logo" shows that it was swapped.
  EXPECT_EQ(world->Find("Loading/Bg")->GetComponent<ui::Image>()->sprite, ui::Sprite("logo"));
  ui::Image* fill = world->Find("Loading/Fill")->GetComponent<ui::Image>();
  float last = 0;
  bool steady = true;
  // At most 40 frames, or 10 s, so a bar that never fills ends in a failed check and not in an
  // endless loop.
  for (int f = 0; f < 40 && world->Find("Loading/Fill"); ++f) {
    RunFrames(1, kQuarter);
    // The frame may have unloaded the loading scene, and fill would then point at a destroyed
    // image, so the scene is checked before it is read.
    if (!world->Find("Loading/Fill")) break;
    steady &= fill->fillAmount >= last;
    last = fill->fillAmount;
  }
  EXPECT_TRUE(steady) << "the bar never goes back";
  EXPECT_EQ(world->Find("Loading"), nullptr) << "the loading scene goes once its bar is full";
  EXPECT_NE(world->Find("MainThing"), nullptr);
}

TEST_F(KivoCanvasTest, ButtonCanvasesShowWhereTheSdkHasTheirPage) {
  Launch();
  // "Lost" is a feedback button with no window set, there to cause the error expected further
  // down.
  assets.Write("scenes/Buttons", R"({"objects": [
    {"name": "Feedback", "components": [{"type": "RectTransform"}, {"type": "KivoCanvas", "CanvasType": 1,
                                         "feedBackWin": "/FeedbackWin"}]},
    {"name": "Lost", "components": [{"type": "RectTransform"}, {"type": "KivoCanvas", "CanvasType": 1}]},
    {"name": "FeedbackWin", "components": [{"type": "RectTransform"}, {"type": "KivoCanvas", "CanvasType": 2,
                                            "txtFeedBackInfo": "Info", "btnFeedBackClose": "Close"}],
     "children": [{"name": "Info", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                  {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
    {"name": "More", "components": [{"type": "RectTransform"}, {"type": "KivoCanvas", "CanvasType": 3}]},
    {"name": "Privacy", "components": [{"type": "RectTransform"}, {"type": "KivoCanvas", "CanvasType": 6}]},
    {"name": "Agreement", "components": [{"type": "RectTransform"}, {"type": "KivoCanvas", "CanvasType": 7}]}]})");
  auto button = [&](const char* path) { return world->Find(path)->GetComponent<ui::Button>(); };
  struct Case {
    const char* feedback;
    bool moreGames;
  } cases[] = {{"", false}, {"qq: 12345", true}};
  for (const Case& c : cases) {
    dist.packageConfig["Feedback"] = c.feedback;
    dist.moreGames = c.moreGames;
    // The counts belong to the fake, which both cases share, so each case starts them from zero.
    dist.moreGamesOpens = dist.privacyOpens = dist.agreementOpens = 0;
    // Loaded on top of the bridge scene, whose canvases have to stay for the next case.
    ASSERT_TRUE(SceneManager::Get().LoadNow("Buttons", LoadSceneMode::Additive));
    const bool hasFeedback = *c.feedback != 0;
    EXPECT_EQ(world->Find("Feedback") != nullptr, hasFeedback) << c.feedback;
    EXPECT_EQ(world->Find("More") != nullptr, c.moreGames);
    EXPECT_EQ(world->Find("FeedbackWin/Info")->GetComponent<ui::Text>()->text, c.feedback);
    if (hasFeedback) {
      // Hidden by hand first, so that finding it after the click proves the button opened it.
      world->Find("FeedbackWin")->SetActive(false);
      button("Feedback")->Click();
      EXPECT_TRUE(world->Find("FeedbackWin")) << "the button opens the window";
      button("FeedbackWin/Close")->Click();
      EXPECT_FALSE(world->Find("FeedbackWin"));
      // Announced before the click that logs it, since "Lost" has no window to open.
      ExpectError("can't find FeedBack Window");
      button("Lost")->Click();
    }
    if (c.moreGames) button("More")->Click();
    button("Privacy")->Click();
    button("Agreement")->Click();
    EXPECT_EQ(dist.moreGamesOpens, c.moreGames ? 1 : 0);
    EXPECT_EQ(dist.privacyOpens, 1);
    EXPECT_EQ(dist.agreementOpens, 1);
    // Removes this case's canvases, hidden ones included, so the next case cannot find them by the
    // same names. The bridge scene's main, tips and exit canvases are kept. They go at once, as no
    // frame runs between the cases.
    for (KivoCanvas* k : world->FindObjectsOfType<KivoCanvas>(true))
      if (k->transform().parent() == nullptr && k->CanvasType != KivoCanvasType::other &&
          k->CanvasType != KivoCanvasType::tips && k->CanvasType != KivoCanvasType::exit)
        world->DestroyImmediate(&k->gameObject());
  }
}

TEST_F(KivoCanvasTest, AssetTextStaysInsideTheAssetFolders) {
  {
    std::ofstream(assets.dir() + "/config.txt") << "splash mainscene";
  }
  EXPECT_EQ(ReadAssetText("/config.txt"), std::optional<std::string>("splash mainscene"));
  EXPECT_EQ(ReadAssetText("/missing.txt"), std::nullopt);
  // Starts after the missing file was read, so only the six refused names below can add to the
  // count.
  LogCapture log;
  // The names step up with "..", begin with a double slash or lack an extension. In
  // "/dir.d/config" the dot belongs to the folder, so it does not count as one. Each name gives no
  // text and one warning.
  for (const char* name : {"/../config.txt", "../../etc/passwd.txt", "//etc/hosts.txt", "/a/../../b.txt", "/config",
                           "/dir.d/config"}) {
    EXPECT_EQ(ReadAssetText(name), std::nullopt) << name;
  }
  EXPECT_EQ(log.Count(LogLevel::Warn), 6);
}

}  // namespace
}  // namespace bistro::testing
