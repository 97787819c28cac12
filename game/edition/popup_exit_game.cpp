/*
 * Shows and hides the exit dialog through a canvas group and wires its three buttons. Show first
 * offers the request to a special show handler, then to the SDK's own dialog, and opens this one
 * only when neither takes it. Opening swaps the mini video for the native advert; Hide reverses
 * that.
 */
#include "game/edition/popup_exit_game.h"

#include "engine/core/application.h"
#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/sdk_manager.h"

namespace bistro {

void PopupExitGame::Awake() {
  Ref<PopupExitGame> self(this);
  if (ui::Button* b = btnSure.Get()) b->onClick.AddListener([self] {
      if (PopupExitGame* p = self.Get()) p->QuitGame();
    });
  for (ui::Button* b : {btnCancel.Get(), btnClose.Get()})
    if (b) b->onClick.AddListener([self] {
        if (PopupExitGame* p = self.Get()) p->Hide();
      });
  canvasGroup = gameObject().GetComponent<ui::CanvasGroup>();
  if (!canvasGroup.Get()) canvasGroup = gameObject().AddComponent<ui::CanvasGroup>();
  SetShown(false);
}

// Closing only makes the group transparent and deaf to input; the object stays active, so its
// components keep running.
void PopupExitGame::SetShown(bool shown) {
  if (ui::CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
  }
}

void PopupExitGame::Show() {
  if (OnSpecialShowEvent) {
    OnSpecialShowEvent();
    return;
  }
  if (SDKManager::IsSuppportExit()) {
    SDKManager::OpenExit();
    return;
  }
  if (IsActive) return;
  // Read before HideMiniVideo below, so that Hide knows whether to bring the mini video back.
  showMiniVideo = KivoCanvas::IsShowingMiniVideo;
  IsActive = true;
  transform().SetLocalScale({1, 1, 1});
  SetShown(true);
  KivoCanvas::ShowNative();
  KivoCanvas::HideMiniVideo();
  SDKManager::ShowInterstitial(SDKManager::Int_ExitGame, false, 0.5f);
}

void PopupExitGame::Hide() {
  IsActive = false;
  SetShown(false);
  if (OnSpecialHideEvent) OnSpecialHideEvent();
  KivoCanvas::HideNative();
  if (showMiniVideo) KivoCanvas::ShowMiniVideo(nullptr);
}

void PopupExitGame::QuitGame() {
  if (OnSpecialExitEvent) {
    OnSpecialExitEvent();
    Hide();
    return;
  }
  Application::Quit();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::PopupExitGame)
