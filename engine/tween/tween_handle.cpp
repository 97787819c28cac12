/*
 * Forwards each call on a handle to the TweenManager of the current world, passing the stored id
 * along. The lookup goes through Existing(), so with no world or no manager the queries answer
 * false and the setters do nothing. Setters return the handle in its concrete type either way, so
 * a chain runs to its end even when the tween is long gone. Whether the id still names a live
 * tween is decided by the manager on each call, not here.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"

namespace bistro::tween {

template <class Self>
bool TweenControls<Self>::IsActive() const {
  TweenManager* m = TweenManager::Existing();
  return m && m->IsActive(id_);
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
  TweenManager* m = TweenManager::Existing();
  return m && m->IsPlaying(id_);
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
  if (TweenManager* m = TweenManager::Existing()) m->SetDelay(id_, seconds);
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int count, LoopType type) {
  if (TweenManager* m = TweenManager::Existing()) m->SetLoops(id_, count, type);
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetUpdate(bool unscaled) {
  if (TweenManager* m = TweenManager::Existing()) m->SetUnscaled(id_, unscaled);
  return self();
}

template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> fn) {
  if (TweenManager* m = TweenManager::Existing()) m->SetCallback(id_, TweenManager::Callback::Start, std::move(fn));
  return self();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> fn) {
  if (TweenManager* m = TweenManager::Existing()) m->SetCallback(id_, TweenManager::Callback::Update, std::move(fn));
  return self();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> fn) {
  if (TweenManager* m = TweenManager::Existing())
    m->SetCallback(id_, TweenManager::Callback::Complete, std::move(fn));
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(const Object& target) {
  if (TweenManager* m = TweenManager::Existing()) m->SetTarget(id_, target);
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetId(std::string id) {
  if (TweenManager* m = TweenManager::Existing()) m->SetId(id_, std::move(id));
  return self();
}

template <class Self>
Self& TweenControls<Self>::Pause() {
  if (TweenManager* m = TweenManager::Existing()) m->SetPaused(id_, true);
  return self();
}

template <class Self>
Self& TweenControls<Self>::Play() {
  if (TweenManager* m = TweenManager::Existing()) m->SetPaused(id_, false);
  return self();
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
  if (TweenManager* m = TweenManager::Existing()) m->Kill(id_, complete);
}

template <class Self>
void TweenControls<Self>::Complete() {
  if (TweenManager* m = TweenManager::Existing()) m->Complete(id_);
}

// The member templates are defined in this .cpp and the header declares both instances extern, so
// these two lines are what other files link against. A further handle type needs its own line here
// and in the header.
template class TweenControls<Tween>;
// Needs sequence.h: self() casts to Sequence&, which takes the complete class and not just the
// forward declaration in the header.
template class TweenControls<Sequence>;

Tween& Tween::SetEase(Ease ease) {
  if (TweenManager* m = TweenManager::Existing()) m->SetEase(id_, ease);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenManager* m = TweenManager::Existing()) m->SetRelative(id_, relative);
  return *this;
}

}  // namespace bistro::tween
