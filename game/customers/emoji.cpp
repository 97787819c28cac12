/*
 * Runs the icon's short life without a per-frame update: Start launches the pop and rise tweens
 * and schedules FadeOut and DestroySelf by delay.
 */
#include "game/customers/emoji.h"

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace bistro {

void Emoji::Start() {
  if (Transform* c = canvas.Get()) {
    c->SetLocalScale(math::kZero);
    tween::Scale(*c, 1.0f, kPopTime).SetEase(Ease::OutBack);
  } else {
    Log::Warn("Emoji '" + gameObject().Path() + "': no canvas set; it does not pop in");
  }
  tween::Move(transform(), transform().position() + math::kUp * kRise, duration);
  Invoke("FadeOut", duration * 0.5f, &Emoji::FadeOut);
  Invoke("DestroySelf", duration, &Emoji::DestroySelf);
}

void Emoji::FadeOut() {
  ui::Image* image = emojiImage.Get();
  if (!image) return;
  // The fade goes on after this call returns, so its callbacks look the image up through a Ref
  // instead of keeping the raw pointer.
  Ref<ui::Image> ref = image;
  tween::Fade(
      *image, [ref] { return ref ? ref->color : Color{}; },
      [ref](Color c) {
        if (ui::Image* i = ref.Get()) i->color = c;
      },
      0.0f, duration * 0.5f);
}

void Emoji::DestroySelf() { world().Destroy(&gameObject()); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Emoji)
