/*
 * Plays a text's life as two coroutines started together by Show, one moving it up and one scaling
 * it. Both measure from their own start time and read the same duration field, and the rising one
 * destroys the object at the end. Drawing order is set on whichever canvas shows the text.
 */
#include "game/presentation/floating_text.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace bistro {
namespace {

// Elapsed time as a fraction of the duration; a duration of zero is over at once.
float Progress(double elapsed, float duration) {
  return duration > 0 ? static_cast<float>(elapsed / duration) : 1.0f;
}

}  // namespace

void FloatingText::Start() { transform().SetLocalScale(math::kZero); }

void FloatingText::Show(const std::string& textString, float rise, float seconds, const Vector3& scaleTo,
                        const Color& color) {
  if (ui::Text* t = text.Get()) {
    t->text = textString;
    t->color = color;
  }
  // The fields are set before the coroutines start, since both read them on every step.
  moveUpAmount = rise;
  duration = seconds;
  scale = scaleTo;
  StartCoroutine("Rise", Rise());
  StartCoroutine("Grow", Grow());
}

Routine FloatingText::Rise() {
  const double start = Time::timeAsDouble;
  const Vector3 from = transform().position();
  for (;;) {
    double elapsed = Time::timeAsDouble - start;
    // The test is strict, so a duration of 0 still gets a step at elapsed 0, where Progress is 1
    // and the text stands at full height.
    if (elapsed > duration) break;
    transform().SetPosition(from + math::kUp * (Progress(elapsed, duration) * moveUpAmount));
    co_await NextFrame{};
  }
  world().Destroy(&gameObject());
}

Routine FloatingText::Grow() {
  const double start = Time::timeAsDouble;
  for (;;) {
    double elapsed = Time::timeAsDouble - start;
    if (elapsed > duration) break;
    // On the default curve, progress 0.15 gives 1.2 times `scale`, a brief overshoot before
    // settling at 1.
    transform().SetLocalScale(scale * scaleCurve.Evaluate(Progress(elapsed, duration)));
    co_await NextFrame{};
  }
}

namespace {
ui::Canvas* CanvasOf(const FloatingText& f) {
  // The canvas above the text comes first; one on or below this object is the fallback.
  if (ui::Text* t = f.text.Get())
    if (auto* c = t->GetComponentInParent<ui::Canvas>(true)) return c;
  return f.GetComponentInChildren<ui::Canvas>(true);
}
}  // namespace

void FloatingText::SetSortingOrder(int order) {
  ui::Canvas* canvas = CanvasOf(*this);
  if (!canvas) return;
  canvas->sortingOrder = order;
  // A nested canvas needs the override for its own order to count.
  if (!canvas->isRootCanvas()) canvas->overrideSorting = true;
}

int FloatingText::sortingOrder() const {
  ui::Canvas* canvas = CanvasOf(*this);
  return canvas ? canvas->sortingOrder : 0;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::FloatingText)
