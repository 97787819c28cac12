/*
 * Hides the mini video at start, then a coroutine repeats the call three times, one second apart,
 * without depending on the game's time scale.
 */
#include "game/edition/close_mini_video.h"

#include "engine/core/component_impl.h"
#include "game/edition/kivo_canvas.h"

namespace bistro {

void CloseMiniVideo::Start() {
  KivoCanvas::HideMiniVideo();
  StartCoroutine("HideAgain", HideAgain());
}

Routine CloseMiniVideo::HideAgain() {
  for (int i = 0; i < 3; ++i) {
    co_await WaitForSecondsRealtime(1);
    KivoCanvas::HideMiniVideo();
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CloseMiniVideo)
