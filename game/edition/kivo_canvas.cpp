/*
 * One component plays several roles, and CanvasType selects the setup in Awake. The main role
 * publishes Instance and the shared rects that the static calls use, while the tips role supplies
 * the item that ShowTips copies, so both have to be awake before a tip can appear. Update serves
 * only the exit and loading roles. The mini video, native ad and banner calls skip the SDK in test
 * mode.
 */
#include "game/edition/kivo_canvas.h"

#include <algorithm>

#include "engine/assets/scene_manager.h"
#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "game/edition/android_manager.h"
#include "game/edition/asset_text.h"
#include "game/edition/popup_exit_game.h"
#include "game/edition/sdk_manager.h"
#include "game/services/first_scene.h"

namespace bistro {

namespace {

void SetActive(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

// ---- creation, by role

void KivoCanvas::Awake() {
  switch (CanvasType) {
    case KivoCanvasType::other: SetUpMain(); break;
    case KivoCanvasType::feedbackBtn: SetUpFeedbackButton(); break;
    case KivoCanvasType::feedbackWin: {
      Ref<KivoCanvas> self(this);
      if (ui::Button* close = btnFeedBackClose.Get())
        close->onClick.AddListener([self] {
          if (KivoCanvas* k = self.Get()) k->gameObject().SetActive(false);
        });
      // The text is the same package value that, when empty, hides the feedback button.
      if (ui::Text* info = txtFeedBackInfo.Get())
        info->text = Distribution::Current().GetPackageConfig(Orvel::AndroidManager::FEEDBACK);
      break;
    }
    case KivoCanvasType::oppoCenter:
      if (!Distribution::Current().IsMoreGamesEnabled()) {
        gameObject().SetActive(false);
      } else {
        gameObject().SetActive(true);
        GameObject* target = btnOppoCenter.Get() ? btnOppoCenter.Get() : &gameObject();
        Ref<KivoCanvas> self(this);
        ButtonOn(*target)->onClick.AddListener([self] {
          if (KivoCanvas* k = self.Get()) k->OpenOppoCenter();
        });
      }
      break;
    case KivoCanvasType::tips:
      // The queue is static and outlives a canvas, so idle items left by an earlier tips canvas
      // are dropped here.
      queueTipsItems.clear();
      if (Orvel::TipsItem* item = tipsItem.Get()) {
        staticTipsItem = item;
        transTips = item->transform().parent();
        // The template itself stays hidden; ShowTips shows copies of it under the same parent.
        item->gameObject().SetActive(false);
      }
      break;
    case KivoCanvasType::exit: exitGame_ = gameObject().GetComponent<PopupExitGame>(); break;
    case KivoCanvasType::privacy: {
      ui::Button* b = btnPrivacy.Get() ? btnPrivacy.Get() : ButtonOn(gameObject());
      b->onClick.AddListener([] { SDKManager::OpenPrivacy(); });
      break;
    }
    case KivoCanvasType::userAgreement: {
      ui::Button* b = btnUserAgreement.Get() ? btnUserAgreement.Get() : ButtonOn(gameObject());
      b->onClick.AddListener([] { SDKManager::OpenUserAgree(); });
      break;
    }
    case KivoCanvasType::miniVideo: break;
    case KivoCanvasType::loading: SetUpLoading(); break;
  }
}

void KivoCanvas::SetUpMain() {
  // The main canvas survives scene loads, so a scene may bring a second one. The newcomer destroys
  // itself before it touches Instance or the shared rects, which stay those of the live canvas.
  if (KivoCanvas* live = Instance.Get(); live && live != this) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  world().DontDestroyOnLoad(&gameObject());
  // Copied to statics because the show and hide calls run without an instance.
  s_miniVideoRect = miniVideoRect;
  s_targetMiniRect = targetMiniVideoRect;
  s_nativeRect = nativeRect;
  s_uiCamera = uiCamera;
  const bool cheat = Orvel::AndroidManager::PcgMode() == Orvel::PackageMode::cheat;
  SetActive(cheatBtn, cheat);
  if (cheat)
    if (GameObject* btn = cheatBtn.Get()) {
      Ref<KivoCanvas> self(this);
      ButtonOn(*btn)->onClick.AddListener([self] {
        if (KivoCanvas* k = self.Get()) k->Cheat();
      });
    }
}

void KivoCanvas::SetUpFeedbackButton() {
  if (Distribution::Current().GetPackageConfig(Orvel::AndroidManager::FEEDBACK).empty()) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  GameObject* target = btnFeedBack.Get() ? btnFeedBack.Get() : &gameObject();
  Ref<KivoCanvas> self(this);
  ButtonOn(*target)->onClick.AddListener([self] {
    if (KivoCanvas* k = self.Get()) k->OpenFeedBackWin();
  });
}

void KivoCanvas::SetUpLoading() {
  // A missing or refused config reads as empty text, so neither word is found: the background
  // keeps its sprite and no scene loads.
  const std::string config = ReadAssetText(kConfigFile).value_or("");
  if (config.find("splash") != std::string::npos)
    if (ui::Image* bg = imgLoadingBg.Get()) bg->sprite = logoSplash;
  // Loaded additively so that this canvas stays up to draw the progress. Without a load the handle
  // stays empty and Update has nothing to do.
  if (config.find("mainscene") != std::string::npos && !loadingSceneName.empty())
    loadingHandle = SceneManager::LoadSceneAsync(loadingSceneName, LoadSceneMode::Additive);
}

// Reuses the object's button if it has one, so listeners from several callers end up on the same
// button.
ui::Button* KivoCanvas::ButtonOn(GameObject& go) {
  if (ui::Button* b = go.GetComponent<ui::Button>()) return b;
  return go.AddComponent<ui::Button>();
}

void KivoCanvas::OnEnable() {
  // Null means no new target: the mini video uses whichever target rect is already stored.
  if (CanvasType == KivoCanvasType::miniVideo) ShowMiniVideo(nullptr);
}

void KivoCanvas::OnDisable() {
  if (CanvasType == KivoCanvasType::miniVideo) HideMiniVideo();
}

void KivoCanvas::Update() {
  if (CanvasType == KivoCanvasType::exit) {
    if (Input::GetKeyDown("Escape"))
      if (PopupExitGame* popup = exitGame()) popup->Show();
    if (Input::GetKeyDown("T") && SDKManager::TestModeKeyAllowed()) {
      SDKManager::TestMode = !SDKManager::TestMode;
      Log::Info(std::string("test mode ") + (SDKManager::TestMode ? "on" : "off"));
    }
    return;
  }
  if (CanvasType != KivoCanvasType::loading || !loadingHandle) return;
  ui::Image* fill = imgLoading.Get();
  if (!loadingHandle->isDone) {
    // Closes a fraction of the gap each frame, so the bar trails the real progress: at 60 frames a
    // second the factor is 0.5 / 60, about 0.008.
    if (fill) fill->fillAmount = math::Lerp(fill->fillAmount, loadingHandle->progress, 0.5f * Time::deltaTime);
    return;
  }
  // Once the scene is loaded the bar fills at a steady half per second, so from 0.4 it takes 1.2 s
  // more. With no image there is nothing to wait for and next is 1 at once.
  const float next = fill ? std::min(1.0f, fill->fillAmount + 0.5f * Time::deltaTime) : 1.0f;
  if (fill) fill->fillAmount = next;
  if (next >= 1) {
    // Emptied before the unload, so a further Update stops at the handle check and does not unload
    // twice.
    loadingHandle.reset();
    // The scene this canvas came with goes (the additive load may have made the new one active).
    SceneManager::UnloadScene(world().SceneName(gameObject().sceneId()));  // this canvas goes with it: nothing after
  }
}

PopupExitGame* KivoCanvas::exitGame() const { return exitGame_.Get(); }

// ---- buttons

void KivoCanvas::OpenFeedBackWin() {
  if (GameObject* win = feedBackWin.Get())
    win->SetActive(true);
  else
    Log::Error("can't find FeedBack Window");
}

void KivoCanvas::CloseFeedBackWin() { SetActive(feedBackWin, false); }

void KivoCanvas::OpenOppoCenter() { SDKManager::ShowOppoCenter(); }

void KivoCanvas::Cheat() {
  if (GameObject* panel = cheatPanel.Get()) panel->SetActive(!panel->activeSelf());
}

// ---- the SDK's pieces

AdRect KivoCanvas::ToAdRect(const ui::RectTransform& rect) {
  const ui::Rect r = rect.screenRect();  // pixels, bottom-left origin
  // Factors from screen pixels to a 1080 by 1920 space; the lower bound of 1 prevents a division
  // by zero when the screen has no size.
  const float sx = 1080.0f / static_cast<float>(std::max(1, Screen::width));
  const float sy = 1920.0f / static_cast<float>(std::max(1, Screen::height));
  // The vertical origin moves from the bottom to the top: on a 540 by 960 screen, a rect at y 100
  // with height 60 gets (960 - 160) * 2 = 1600.
  return AdRect{r.x * sx, (static_cast<float>(Screen::height) - (r.y + r.height)) * sy, r.width * sx, r.height * sy};
}

void KivoCanvas::PlaceMiniVideo(ui::RectTransform& mini, const ui::RectTransform& target) {
  // Same size as the target, at the target's place on the screen.
  mini.sizeDelta = target.size();
  mini.transform().SetPosition(target.transform().position());
}

void KivoCanvas::ShowMiniVideo(ui::RectTransform* target) {
  // The first target stays: a later one is taken only when the stored one is unset or gone.
  if (target && !s_targetMiniRect.Get()) s_targetMiniRect = target;
  ui::RectTransform* mini = s_miniVideoRect.Get();
  if (!mini) return;
  // The rect is placed on the first call that finds it; later calls leave it where it is.
  if (!miniVideoRectInit) {
    miniVideoRectInit = true;
    if (ui::RectTransform* t = s_targetMiniRect.Get()) PlaceMiniVideo(*mini, *t);
  }
  World* world = World::Current();
  // Outside the town scene the rect may still have been placed above, but the video is neither
  // marked as showing nor opened.
  if (!world || world->SceneName(world->activeScene()) != kTownScene) return;
  IsShowingMiniVideo = true;
  if (!SDKManager::TestMode) SDKManager::OpenMiniVideo(ToAdRect(*mini));
}

void KivoCanvas::HideMiniVideo() {
  // The flag drops in test mode too, just as ShowMiniVideo raises it there, so it tracks requests
  // and not SDK calls.
  IsShowingMiniVideo = false;
  if (!SDKManager::TestMode) SDKManager::HideMiniVideo();
}

void KivoCanvas::ShowNative() {
  if (SDKManager::TestMode) return;
  if (ui::RectTransform* rect = s_nativeRect.Get()) SDKManager::OpenNativeAd(ToAdRect(*rect));
}

void KivoCanvas::HideNative() {
  if (!SDKManager::TestMode) SDKManager::HideNativeAd();
}

void KivoCanvas::ShowBanner() {
  if (!SDKManager::TestMode) SDKManager::ShowBanner();
}

void KivoCanvas::HideBanner() {
  if (!SDKManager::TestMode) SDKManager::HideBanner();
}

void KivoCanvas::ShowTips(const std::string& text) {
  if (!Instance.Get()) return;
  Orvel::TipsItem* item = nullptr;
  while (!item && !queueTipsItems.empty()) {  // idle items; one gone with its scene is skipped
    item = queueTipsItems.front().Get();
    queueTipsItems.pop_front();
  }
  if (!item) {
    Orvel::TipsItem* original = staticTipsItem.Get();
    World* world = World::Current();
    if (!original || !world) return;
    item = world->Instantiate(*original, transTips.Get());
    Ref<Orvel::TipsItem> self(item);
    // Set once per copy and kept through reuse. Finishing hides the copy and queues it, so a new
    // one is made only when no idle copy is left.
    item->finishInvoke = [self] {
      Orvel::TipsItem* t = self.Get();
      if (!t) return;
      t->gameObject().SetActive(false);
      queueTipsItems.push_back(self);
    };
  }
  item->gameObject().SetActive(true);
  // A reused item was left at the top of its last rise, so it returns to the start before moving
  // again.
  item->transform().SetLocalPosition({0, 0, 0});
  Ref<Orvel::TipsItem> self(item);
  if (ui::Text* label = item->tip.Get()) {
    label->text = text;
    Color c = label->color;
    c.a = 1;  // a reused item starts readable
    label->color = c;
    Ref<ui::Text> l(label);
    // The fade can outlast the label, so both closures go through a Ref: the getter then gives a
    // default colour and the setter does nothing.
    tween::Fade(
        *label, [l] { return l.Get() ? l.Get()->color : Color{}; },
        [l](Color v) {
          if (ui::Text* t = l.Get()) t->color = v;
        },
        0.0f, kTipSeconds);
  }
  // The rise and the fade both last kTipSeconds, so the text has faded out by the time the item is
  // told to finish.
  tween::LocalMoveY(item->transform(), kTipRise, kTipSeconds).OnComplete([self] {
    if (Orvel::TipsItem* t = self.Get()) t->Finish();
  });
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::KivoCanvas)
