// Sequence: tweens and callbacks on one timeline.
//
//   auto seq = tween::NewSequence();
//   seq.Append(tween::MoveY(t, 2, 0.3f)).Join(tween::Scale(t, 1.2f, 0.3f))
//      .AppendInterval(0.1f).AppendCallback([] { ... }).Append(tween::MoveY(t, 0, 0.3f));
//
// Append places an item at the end of the timeline, Join at the time of the
// item added last, Insert at a given time. Items are added before the
// sequence starts playing (at the first tween step after it is made, or
// after its delay); a sequence placed inside another is complete as it is.
// Each leg captures its start values when the sequence reaches it, so a leg
// begins where the one before it ended.
//
// Timing is exact: when one frame passes several items' times, they are
// processed in timeline order, each leg is set exactly to its end value when
// its time passes, and a callback at time t fires in the frame in which the
// sequence time first reaches t. Yoyo loops play the legs backward with no
// callbacks.
#pragma once

#include <functional>

#include "engine/tween/tween_handle.h"

namespace bistro::tween {

class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenControls(id) {}

  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence);
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence);
  Sequence& Insert(float time, const Tween& tween);
  Sequence& Insert(float time, const Sequence& sequence);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);  // moves everything already added later
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float time, std::function<void()> fn);

  float Duration() const;  // one loop, in seconds
};

}  // namespace bistro::tween
