// PopupExitGame: the in-game exit dialog (on the exit canvas). Sure quits,
// cancel and close hide it. Where the distribution SDK has its own exit
// dialog, that one opens instead. Other systems may take over its showing
// (special show event), its quitting (special exit event) and hear its hiding.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace bistro {

class PopupExitGame final : public Component {
  BISTRO_COMPONENT(PopupExitGame)
 public:
  using Event = std::function<void()>;

  Ref<ui::Button> btnSure;
  Ref<ui::Button> btnCancel;
  Ref<ui::Button> btnClose;

  template <class V>
  void Fields(V& v) {
    v("btnSure", btnSure);
    v("btnCancel", btnCancel);
    v("btnClose", btnClose);
  }

  static inline bool IsActive = false;
  BISTRO_STATIC_RESET(PopupExitGame::IsActive, World);
  static inline Event OnSpecialExitEvent;
  BISTRO_STATIC_RESET(PopupExitGame::OnSpecialExitEvent, World);
  static inline Event OnSpecialShowEvent;
  BISTRO_STATIC_RESET(PopupExitGame::OnSpecialShowEvent, World);
  static inline Event OnSpecialHideEvent;
  BISTRO_STATIC_RESET(PopupExitGame::OnSpecialHideEvent, World);

  void Awake() override;

  void Show();
  void Hide();
  void QuitGame();

  static void ClearEvent() { OnSpecialExitEvent = nullptr; }
  static void SubscribeSpecialExit(Event e) { OnSpecialExitEvent = std::move(e); }
  static void UnsubscribeSpecialExit() { OnSpecialExitEvent = nullptr; }
  static void SubscribeSpecialShow(Event e) { OnSpecialShowEvent = std::move(e); }
  static void UnsubscribeSpecialShow() { OnSpecialShowEvent = nullptr; }
  static void SubscribeSpecialHide(Event e) { OnSpecialHideEvent = std::move(e); }
  static void UnsubscribeSpecialHide() { OnSpecialHideEvent = nullptr; }

  bool showMiniVideo = false;  // the mini video was on when the dialog opened

 private:
  void SetShown(bool shown);
  Ref<ui::CanvasGroup> canvasGroup;
};

}  // namespace bistro
