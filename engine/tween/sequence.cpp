/*
 * Forwards each builder call on a sequence handle to the tween manager, which does the placing;
 * all that is used of a handle here is its id. The placing calls reduce to an item, a Place and a
 * time, and go through the two helpers. Each returns the same handle, so a chain runs in written
 * order, which matters because Append and Join depend on what was added before. With no manager,
 * calls do nothing and the chain still completes.
 */
#include "engine/tween/sequence.h"

#include "engine/tween/tween_manager.h"

namespace bistro::tween {

namespace {

void AddChild(TweenId seq, TweenManager::Place place, float time, TweenId child) {
  if (TweenManager* m = TweenManager::Existing()) m->Add(seq, place, time, child);
}

// The callback is moved into the manager; without one it is destroyed here and never runs.
void AddCall(TweenId seq, TweenManager::Place place, float time, std::function<void()> fn) {
  if (TweenManager* m = TweenManager::Existing()) m->AddCallback(seq, place, time, std::move(fn));
}

}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  AddChild(id_, TweenManager::Place::Append, 0, t.id());
  return *this;
}

Sequence& Sequence::Append(const Sequence& s) {
  AddChild(id_, TweenManager::Place::Append, 0, s.id());
  return *this;
}

// On an empty sequence, after appending a 0.3 s tween, Join starts this one at 0, while another
// Append would start it at 0.3.
Sequence& Sequence::Join(const Tween& t) {
  AddChild(id_, TweenManager::Place::Join, 0, t.id());
  return *this;
}

Sequence& Sequence::Join(const Sequence& s) {
  AddChild(id_, TweenManager::Place::Join, 0, s.id());
  return *this;
}

Sequence& Sequence::Insert(float time, const Tween& t) {
  AddChild(id_, TweenManager::Place::At, time, t.id());
  return *this;
}

Sequence& Sequence::Insert(float time, const Sequence& s) {
  AddChild(id_, TweenManager::Place::At, time, s.id());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenManager* m = TweenManager::Existing()) m->AppendInterval(id_, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (TweenManager* m = TweenManager::Existing()) m->PrependInterval(id_, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  AddCall(id_, TweenManager::Place::Append, 0, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
  AddCall(id_, TweenManager::Place::At, time, std::move(fn));
  return *this;
}

// Gives 0 when no manager exists, so check before dividing by it.
float Sequence::Duration() const {
  TweenManager* m = TweenManager::Existing();
  return m ? m->Duration(id_) : 0.0f;
}

}  // namespace bistro::tween
