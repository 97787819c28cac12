// KivoCanvas: places the distribution SDK's screen pieces. One component type
// in several roles (CanvasType):
//   other          the main canvas (kept across scene loads): the mini-video,
//                  target and native rectangles, the cheat button (cheat package only);
//   feedbackBtn/feedbackWin   the feedback button and window (package value "Feedback");
//   oppoCenter     the more-games button, where the SDK has the page;
//   tips           the floating tips: its tip item is the template, the item's
//                  parent the container;
//   exit           the exit popup on the same object; Escape opens it;
//   privacy/userAgreement     a button that opens the SDK's page;
//   miniVideo      shows the mini video while enabled;
//   loading        "/config.txt" from the asset folders: "splash" swaps the
//                  background, "mainscene" loads loadingSceneName with a bar.
// The static operations act through the main canvas and the SDK; in test mode
// the SDK's pieces stay closed.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/edition/kivo_canvas_type.h"
#include "game/edition/tips_item.h"
#include "platform/distribution_sdk.h"

namespace bistro {

class PopupExitGame;

class KivoCanvas final : public Component {
  BISTRO_COMPONENT(KivoCanvas)
 public:
  static constexpr float kTipRise = 150;     // local height a tip rises to
  static constexpr float kTipSeconds = 2;    // its rise and its fade
  static constexpr const char* kConfigFile = "/config.txt";

  KivoCanvasType CanvasType = KivoCanvasType::other;
  Ref<ui::RectTransform> miniVideoRect;
  Ref<ui::RectTransform> targetMiniVideoRect;
  Ref<ui::RectTransform> nativeRect;
  Ref<Camera> uiCamera;
  Ref<GameObject> cheatBtn;
  Ref<GameObject> cheatPanel;
  Ref<Orvel::TipsItem> tipsItem;
  Ref<GameObject> btnFeedBack;
  Ref<GameObject> feedBackWin;
  Ref<ui::Button> btnFeedBackClose;
  Ref<ui::Text> txtFeedBackInfo;
  Ref<GameObject> btnOppoCenter;
  Ref<ui::Button> btnPrivacy;
  Ref<ui::Button> btnUserAgreement;
  Ref<ui::Image> imgLoading;
  Ref<ui::Image> imgLoadingBg;
  std::string loadingSceneName;
  ui::Sprite logoSplash;

  template <class V>
  void Fields(V& v) {
    v("CanvasType", CanvasType);
    v("miniVideoRect", miniVideoRect);
    v("targetMiniVideoRect", targetMiniVideoRect);
    v("nativeRect", nativeRect);
    v("uiCamera", uiCamera);
    v("cheatBtn", cheatBtn);
    v("cheatPanel", cheatPanel);
    v("tipsItem", tipsItem);
    v("btnFeedBack", btnFeedBack);
    v("feedBackWin", feedBackWin);
    v("btnFeedBackClose", btnFeedBackClose);
    v("txtFeedBackInfo", txtFeedBackInfo);
    v("btnOppoCenter", btnOppoCenter);
    v("btnPrivacy", btnPrivacy);
    v("btnUserAgreement", btnUserAgreement);
    v("imgLoading", imgLoading);
    v("imgLoadingBg", imgLoadingBg);
    v("loadingSceneName", loadingSceneName);
    v("logoSplash", logoSplash);
  }

  // ---- state of the run
  static inline Ref<KivoCanvas> Instance;
  BISTRO_STATIC_RESET(KivoCanvas::Instance, World);
  static inline Ref<ui::RectTransform> s_miniVideoRect;
  BISTRO_STATIC_RESET(KivoCanvas::s_miniVideoRect, World);
  static inline Ref<ui::RectTransform> s_targetMiniRect;
  BISTRO_STATIC_RESET(KivoCanvas::s_targetMiniRect, World);
  static inline Ref<ui::RectTransform> s_nativeRect;
  BISTRO_STATIC_RESET(KivoCanvas::s_nativeRect, World);
  static inline Ref<Camera> s_uiCamera;
  BISTRO_STATIC_RESET(KivoCanvas::s_uiCamera, World);
  static inline bool miniVideoRectInit = false;
  BISTRO_STATIC_RESET(KivoCanvas::miniVideoRectInit, World);
  static inline bool IsShowingMiniVideo = false;
  BISTRO_STATIC_RESET(KivoCanvas::IsShowingMiniVideo, World);
  static inline Ref<Transform> transTips;
  BISTRO_STATIC_RESET(KivoCanvas::transTips, World);
  static inline std::deque<Ref<Orvel::TipsItem>> queueTipsItems;
  BISTRO_STATIC_RESET(KivoCanvas::queueTipsItems, World);
  static inline Ref<Orvel::TipsItem> staticTipsItem;
  BISTRO_STATIC_RESET(KivoCanvas::staticTipsItem, World);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // ---- the SDK's pieces through the main canvas
  static void ShowMiniVideo(ui::RectTransform* target);
  static void HideMiniVideo();
  static void ResetRect() { miniVideoRectInit = false; }
  static void ShowNative();
  static void HideNative();
  static void ShowBanner();
  static void HideBanner();
  static void ShowTips(const std::string& text);

  // A rectangle on the screen in the SDK's units (1080 x 1920, top-left origin).
  static AdRect ToAdRect(const ui::RectTransform& rect);

  // ---- button entries
  void OpenFeedBackWin();
  void CloseFeedBackWin();
  void OpenOppoCenter();
  void ShowMiniRect() { ShowMiniVideo(nullptr); }
  void HideMiniRect() { HideMiniVideo(); }
  void Cheat();

  PopupExitGame* exitGame() const;

 private:
  void SetUpMain();
  void SetUpFeedbackButton();
  void SetUpLoading();
  ui::Button* ButtonOn(GameObject& go);
  static void PlaceMiniVideo(ui::RectTransform& mini, const ui::RectTransform& target);

  Ref<PopupExitGame> exitGame_;
  std::shared_ptr<AsyncOperation> loadingHandle;
  float targetProgress = 0;
};

}  // namespace bistro
