// Tween: a small value handle to a tween in the current world's TweenManager.
//
//   tween::Move(t, end, 1).SetEase(Ease::InQuad).OnComplete([] { ... });
//
// Setters chain. A handle to a tween that has finished or was killed is inert:
// IsActive() is false and every call does nothing. A tween placed in a
// sequence is driven by it: Kill, Complete, Pause, SetDelay, SetLoops and
// SetUpdate on it are refused with a warning (use the sequence's).
#pragma once

#include <functional>
#include <string>

#include "engine/tween/tween_types.h"

namespace bistro {
class Object;
}

namespace bistro::tween {

// What tweens and sequences share.
template <class Self>
class TweenControls {
 public:
  TweenId id() const { return id_; }
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused

  Self& SetDelay(float seconds);  // before it starts; once, not per loop
  Self& SetLoops(int count, LoopType type = LoopType::Restart);  // -1: forever
  Self& SetUpdate(bool unscaled);  // true: real frame time, time scale ignored
  Self& OnStart(std::function<void()> fn);     // when it starts, after its delay
  Self& OnUpdate(std::function<void()> fn);    // after each frame's values are written
  Self& OnComplete(std::function<void()> fn);  // when it reaches its end (not on a plain Kill)
  Self& SetTarget(const Object& target);       // what tween::Kill(target) matches
  Self& SetId(std::string id);                 // what tween::Kill(id) matches
  Self& Pause();
  Self& Play();
  void Kill(bool complete = false);
  void Complete();  // jumps to the end, fires OnComplete, ends

 protected:
  TweenControls() = default;
  explicit TweenControls(TweenId id) : id_(id) {}
  TweenId id_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenControls(id) {}

  Tween& SetEase(Ease ease);
  Tween& SetRelative(bool relative = true);  // end = start + the given value (before it starts)
};

class Sequence;
extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

}  // namespace bistro::tween
