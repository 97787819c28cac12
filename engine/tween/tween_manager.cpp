/*
 * Runs tweens and sequences from creation to removal in one pool of slots, where hot_ holds the
 * per-frame data and extras_ holds callbacks, ids and sequence contents at the same index. In the
 * Tweens phase, Update advances the unparented slots: lone tweens go through AdvanceTween, while
 * sequences turn elapsed time into sorted events and drive their children themselves. Callbacks
 * and value setters are user code that may kill tweens or make new ones, so code that runs them
 * rechecks index and generation afterwards. KillQuiet only marks a slot dead while a Busy scope is
 * open, and the slot is released when the outermost scope closes. Sequences must be filled before
 * they start, because their event list is built once at that point.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/world.h"
#include "engine/tween/tween_values.h"

namespace bistro::tween {

namespace {

// Allocate copies this into each new slot, so a change affects only tweens made afterwards.
Ease gDefaultEase = Ease::OutQuad;
// One easing for the whole game: a world's teardown puts it back, a scene load does not.
const bool kDefaultEaseResets = StaticState::Keep<&gDefaultEase>("tween::DefaultEase", StaticState::Scope::World);
// One counter serves all managers, so an id kept from an earlier world's manager does not match a
// slot that happens to have the same index in the next one.
uint32_t gNextGeneration = 1;

uint32_t NextGeneration() {
  const uint32_t g = gNextGeneration++;
  // On wrap-around 0 is skipped, so no allocated slot carries generation 0.
  if (gNextGeneration == 0) gNextGeneration = 1;
  return g;
}

// Sort key of sequence events: times a microsecond apart are the same time.
int64_t Tick(double at) { return std::llround(at / kTimeEpsilon); }

// The range test is needed because an enum variable can hold any integer cast into it.
bool ValidEase(Ease e) { return static_cast<int>(e) >= 0 && static_cast<int>(e) < kEaseCount; }

}  // namespace

void SetDefaultEase(Ease ease) {
  if (!ValidEase(ease)) {
    Log::Error("tween::SetDefaultEase: " + std::to_string(static_cast<int>(ease)) +
               " is not an easing; the default stays " + std::string(EaseName(gDefaultEase)));
    return;
  }
  gDefaultEase = ease;
}

Ease DefaultEase() { return gDefaultEase; }

// ---------------------------------------------------------------- plumbing

TweenManager::Busy::Busy(TweenManager& m) : manager(m) { ++manager.busy_; }

// Scopes nest: a callback fired from Update opens a second one. Only the outermost exit releases
// slots, so code further up the stack can still index the slots it was working on.
TweenManager::Busy::~Busy() {
  if (--manager.busy_ == 0) manager.FlushFrees();
}

// GetSystem yields a reference, so null here means only that there is no current world.
TweenManager* TweenManager::Current() {
  World* w = World::Current();
  return w ? &w->GetSystem<TweenManager>() : nullptr;
}

// Unlike Current, this can also return null while a world exists, when FindSystem has no manager
// to give.
TweenManager* TweenManager::Existing() {
  World* w = World::Current();
  return w ? w->FindSystem<TweenManager>() : nullptr;
}

// Reuses a free slot or grows both arrays together, keeping their indices in step. Growing can
// move the slots, so a TweenSlot reference held across code that may create a tween must be
// fetched again.
uint32_t TweenManager::Allocate(TweenKind kind, ObjectId owner) {
  uint32_t i;
  // While user code runs no slot is reused, so the frame loop never meets a
  // newborn tween in a slot it has yet to visit.
  if (!free_.empty() && busy_ == 0) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<uint32_t>(hot_.size());
    hot_.emplace_back();
    extras_.emplace_back();
  }
  TweenSlot& s = hot_[i];
  s = TweenSlot{};
  // A fresh generation makes ids of the slot's previous occupant fail in Find.
  s.generation = NextGeneration();
  s.flags = kAlive;
  s.kind = kind;
  s.ease = gDefaultEase;
  s.owner = owner;
  // The owner is the default target, so Kill(target) matches it until the creator or SetTarget
  // sets another.
  extras_[i].target = owner;
  ++live_;
  return i;
}

// The index goes back on the free list only after the slot has been emptied. The generation stays,
// but with the flags at 0 old ids no longer resolve.
void TweenManager::Free(uint32_t i) {
  // Moved out first: destroying captured state may call back into the manager.
  TweenExtras dead = std::move(extras_[i]);
  extras_[i] = TweenExtras{};
  hot_[i].flags = 0;
  hot_[i].transform = nullptr;
  free_.push_back(i);
}

void TweenManager::FlushFrees() {
  while (!pendingFree_.empty()) {
    std::vector<uint32_t> batch;
    // Freeing destroys user captures, whose destructors may kill more tweens and append to
    // pendingFree_. Swapping the list out keeps this iteration valid, and the outer loop picks up
    // whatever was added.
    batch.swap(pendingFree_);
    for (uint32_t i : batch) Free(i);
  }
}

TweenSlot* TweenManager::Find(TweenId id) {
  if (id.IsNone() || id.index >= hot_.size()) return nullptr;
  TweenSlot& s = hot_[id.index];
  // Both tests are needed: the generation rejects ids of an earlier occupant, and kAlive rejects a
  // tween that was killed but whose slot is still waiting to be freed.
  return s.generation == id.generation && s.Has(kAlive) ? &s : nullptr;
}

const TweenSlot* TweenManager::Find(TweenId id) const {
  return const_cast<TweenManager*>(this)->Find(id);
}

bool TweenManager::Alive(uint32_t i, uint32_t generation) const {
  const TweenSlot& s = hot_[i];
  return s.generation == generation && s.Has(kAlive);
}

bool TweenManager::OwnerAlive(const TweenSlot& s) const {
  // A sequence made without an owner has a none id, which counts as alive.
  return s.owner.IsNone() || Object::Find(s.owner) != nullptr;
}

// Searches nested sequences recursively, so one destroyed owner at any depth makes the whole
// sequence fail. Children that are themselves no longer alive are skipped.
bool TweenManager::OwnersAlive(uint32_t i) const {
  const TweenSlot& s = hot_[i];
  if (!OwnerAlive(s)) return false;
  if (s.kind != TweenKind::Sequence) return true;
  for (const SequenceItem& item : extras_[i].sequence->items) {
    if (item.child.IsNone()) continue;
    const TweenSlot* c = Find(item.child);
    if (c && !OwnersAlive(item.child.index)) return false;
  }
  return true;
}

// Follows parent links to the slot that Update drives. The walk ends because Add refuses a child
// that already has a parent and a sequence that is itself nested, so no cycle can form.
uint32_t TweenManager::RootOf(uint32_t i) const {
  while (hot_[i].parent != kNoParent) i = hot_[i].parent;
  return i;
}

std::string TweenManager::Describe(uint32_t i) const {
  const TweenSlot& s = hot_[i];
  std::string what = s.kind == TweenKind::Sequence ? "a sequence" : "a tween";
  Object* o = Object::Find(s.owner);
  const GameObject* g = dynamic_cast<GameObject*>(o);
  if (!g)
    if (auto* c = dynamic_cast<Component*>(o)) g = &c->gameObject();
  if (g) what += " of '" + g->name + "'";
  if (!extras_[i].id.empty()) what += " (id '" + extras_[i].id + "')";
  return what;
}

// Returns true, after a warning, when the tween has a parent; callers use that to refuse the call.
// Refusing SetDelay and SetLoops also keeps the span and delay that Add copied into the parent's
// item correct.
bool TweenManager::Nested(TweenId id, const char* call) const {
  const TweenSlot* s = Find(id);
  if (!s || s->parent == kNoParent) return false;
  Log::Warn(std::string("tween ") + call + ": " + Describe(id.index) +
            " plays inside a sequence; control the sequence instead");
  return true;
}

// Takes a plain reference because it serves sequence items: items cannot be added once a sequence
// has started, so the function stays put while it runs.
void TweenManager::Fire(const std::function<void()>& fn) {
  if (!fn) return;
  Busy busy(*this);
  fn();
}

// The shared pointer is taken by value, so the function survives its own call even if it replaces
// itself through SetCallback or makes extras_ grow.
void TweenManager::Fire(SharedCallback fn) {
  if (!fn || !*fn) return;
  Busy busy(*this);
  (*fn)();
}

// ---------------------------------------------------------------- making

TweenId TweenManager::CreateTransformTween(TweenKind kind, Transform& transform, const Vector4& end, float duration,
                                           int axis, bool quaternionEnd) {
  const uint32_t i = Allocate(kind, transform.gameObject().id());
  TweenSlot& s = hot_[i];
  extras_[i].target = transform.id();
  // Two targets are stored so that Kill and IsTweening match either the transform or its
  // GameObject.
  extras_[i].targetAlt = transform.gameObject().id();
  // This raw pointer is usable only while the owner lives, which is why the owner is checked
  // before values are written through it.
  s.transform = &transform;
  World* w = World::Current();
  // The flag lets Update skip the owner lookup by watching the death counter. It is set only when
  // the transform belongs to the current world and this manager is that world's own.
  if (w && &transform.gameObject().world() == w && w->FindSystem<TweenManager>() == this) s.flags |= kOwnerInWorld;
  s.to = end;
  s.duration = duration;
  s.axis = static_cast<uint8_t>(axis);
  if (quaternionEnd) s.flags |= kQuatEnd;
  return {i, s.generation};
}

TweenId TweenManager::CreateValueTween(TweenKind kind, Object& owner, std::function<Vector4()> get,
                                       std::function<void(const Vector4&)> set, const Vector4& end, float duration,
                                       const Vector4* from) {
  const uint32_t i = Allocate(kind, owner.id());
  TweenSlot& s = hot_[i];
  s.to = end;
  s.duration = duration;
  if (from) {
    s.from = *from;
    // Marks the start as given, so Start does not call the getter.
    s.flags |= kFromGiven;
  }
  extras_[i].get = std::move(get);
  extras_[i].set = std::move(set);
  return {i, s.generation};
}

TweenId TweenManager::CreateSequence(const Object* owner) {
  const uint32_t i = Allocate(TweenKind::Sequence, owner ? owner->id() : ObjectId{});
  extras_[i].sequence = std::make_unique<SequenceData>();
  return {i, hot_[i].generation};
}

// ---------------------------------------------------------------- one tween

bool TweenManager::IsActive(TweenId id) const { return Find(id) != nullptr; }

bool TweenManager::IsPlaying(TweenId id) const {
  const TweenSlot* s = Find(id);
  // Pausing is refused on nested tweens, so the root's flag decides for everything inside it.
  return s && !hot_[RootOf(id.index)].Has(kPaused);
}

void TweenManager::SetEase(TweenId id, Ease ease) {
  TweenSlot* s = Find(id);
  if (!s) return;
  if (!ValidEase(ease)) {
    Log::Error("tween SetEase: " + std::to_string(static_cast<int>(ease)) + " is not an easing; " +
               Describe(id.index) + " keeps " + std::string(EaseName(s->ease)));
    return;
  }
  s->ease = ease;
}

void TweenManager::SetDelay(TweenId id, float seconds) {
  TweenSlot* s = Find(id);
  if (!s || Nested(id, "SetDelay")) return;
  // Written as a negated comparison so that NaN is caught too, since NaN fails every ordering
  // test.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Warn("tween SetDelay: " + std::to_string(seconds) + " s is not a delay; " + Describe(id.index) +
              " starts without one");
    seconds = 0;
  }
  if (s->Has(kStarted)) {
    Log::Warn("tween SetDelay: " + Describe(id.index) + " has already started; the delay is ignored");
    return;
  }
  s->delay = seconds;
}

void TweenManager::SetLoops(TweenId id, int count, LoopType type) {
  TweenSlot* s = Find(id);
  if (!s || Nested(id, "SetLoops")) return;
  if (count == 0 || count < -1) {
    Log::Warn("tween SetLoops: " + std::to_string(count) + " loops on " + Describe(id.index) +
              "; it plays once (use -1 for forever)");
    count = 1;
  }
  s->loops = count;
  s->loopType = type == LoopType::Yoyo ? LoopType::Yoyo : LoopType::Restart;
}

void TweenManager::SetRelative(TweenId id, bool relative) {
  TweenSlot* s = Find(id);
  if (!s || s->kind == TweenKind::Sequence) return;
  if (s->Has(kStarted)) {
    Log::Warn("tween SetRelative: " + Describe(id.index) + " has already started; its end stays as it is");
    return;
  }
  s->flags = relative ? (s->flags | kRelative) : (s->flags & ~kRelative);
}

void TweenManager::SetUnscaled(TweenId id, bool unscaled) {
  TweenSlot* s = Find(id);
  if (!s || Nested(id, "SetUpdate")) return;
  s->flags = unscaled ? (s->flags | kUnscaled) : (s->flags & ~kUnscaled);
}

void TweenManager::SetCallback(TweenId id, Callback which, std::function<void()> fn) {
  TweenSlot* s = Find(id);
  if (!s) return;
  TweenExtras& x = extras_[id.index];
  // The flag mirrors whether a callback is set, so the frame loop can tell from the hot slot
  // alone. Passing an empty function clears both.
  const uint16_t flag = which == Callback::Start ? kHasOnStart : which == Callback::Update ? kHasOnUpdate : kHasOnComplete;
  SharedCallback& slot = which == Callback::Start ? x.onStart : which == Callback::Update ? x.onUpdate : x.onComplete;
  slot = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
  s->flags = slot ? (s->flags | flag) : (s->flags & ~flag);
}

void TweenManager::SetTarget(TweenId id, const Object& target) {
  if (!Find(id)) return;
  extras_[id.index].target = target.id();
  // Dropping the second target means a transform tween stops matching its GameObject once a target
  // is set explicitly.
  extras_[id.index].targetAlt = {};
}

void TweenManager::SetId(TweenId id, std::string name) {
  if (Find(id)) extras_[id.index].id = std::move(name);
}

void TweenManager::SetPaused(TweenId id, bool paused) {
  TweenSlot* s = Find(id);
  if (!s || Nested(id, paused ? "Pause" : "Play")) return;
  s->flags = paused ? (s->flags | kPaused) : (s->flags & ~kPaused);
}

void TweenManager::Kill(TweenId id, bool complete) {
  if (!Find(id) || Nested(id, "Kill")) return;
  if (complete) {
    // Keeps the slot from being released while CompleteNow is still reading it, even if a callback
    // kills the tween.
    Busy busy(*this);
    CompleteNow(id.index);
  } else {
    KillQuiet(id.index);
  }
}

void TweenManager::Complete(TweenId id) { Kill(id, true); }

float TweenManager::Duration(TweenId id) const {
  const TweenSlot* s = Find(id);
  return s ? static_cast<float>(s->duration) : 0.0f;
}

// ---------------------------------------------------------------- sequences

void TweenManager::Add(TweenId sequence, Place place, float time, TweenId child) {
  TweenSlot* seq = Find(sequence);
  if (!seq) return;
  const char* call = place == Place::Append ? "Append" : place == Place::Join ? "Join" : "Insert";
  const std::string where = std::string("Sequence ") + call + ": ";
  if (seq->kind != TweenKind::Sequence) return;
  // Items are frozen from the start on because BuildEvents runs once, and frozen after nesting
  // because the parent has already copied this sequence's span.
  if (seq->Has(kStarted) || seq->parent != kNoParent) {
    Log::Warn(where + Describe(sequence.index) + " is already playing or nested; nothing is added");
    return;
  }
  TweenSlot* c = Find(child);
  if (!c) {
    Log::Warn(where + "the tween is no longer active (finished or killed); nothing is added");
    return;
  }
  if (child == sequence || c->parent != kNoParent) {
    Log::Warn(where + Describe(child.index) + " already belongs to a sequence; nothing is added");
    return;
  }
  // The elapsed test also catches a tween that is still counting down its delay and so has no
  // kStarted flag yet.
  if (c->Has(kStarted) || c->elapsed > 0) {
    Log::Warn(where + Describe(child.index) + " has already started playing; nothing is added");
    return;
  }
  if (c->loops < 0) {
    Log::Warn(where + Describe(child.index) + " loops forever; inside a sequence it plays once");
    // An endless leg would have no end time to place on the timeline or to add to the duration.
    c->loops = 1;
  }
  if (place == Place::At && (!(time >= 0) || !std::isfinite(time))) {
    Log::Warn(where + "time " + std::to_string(time) + " is not on the timeline; using 0");
    time = 0;
  }
  SequenceData& sd = *extras_[sequence.index].sequence;
  // After one 0.3 s leg on an empty timeline, duration is 0.3 and lastTime is 0, so Append places
  // the next item at 0.3 and Join places it at 0.
  const double at = place == Place::Append ? sd.duration : place == Place::Join ? sd.lastTime : time;
  SequenceItem item;
  item.time = at;
  // The span includes the child's delay and is measured from the item's time.
  item.span = c->Span();
  item.delay = c->delay;
  item.child = child;
  sd.items.push_back(std::move(item));
  // An inserted leg may finish before the present end, so the duration only ever grows here.
  sd.duration = std::max(sd.duration, at + c->Span());
  sd.lastTime = at;
  c->parent = sequence.index;
  // Time and pausing now come from the root, so the child's own settings are cleared.
  c->flags &= ~(kPaused | kUnscaled);
  seq->duration = sd.duration;
}

void TweenManager::AddCallback(TweenId sequence, Place place, float time, std::function<void()> fn) {
  TweenSlot* seq = Find(sequence);
  if (!seq || seq->kind != TweenKind::Sequence) return;
  if (seq->Has(kStarted) || seq->parent != kNoParent) {
    Log::Warn("Sequence callback: " + Describe(sequence.index) + " is already playing or nested; nothing is added");
    return;
  }
  if (place == Place::At && (!(time >= 0) || !std::isfinite(time))) {
    Log::Warn("Sequence InsertCallback: time " + std::to_string(time) + " is not on the timeline; using 0");
    time = 0;
  }
  SequenceData& sd = *extras_[sequence.index].sequence;
  const double at = place == Place::Append ? sd.duration : place == Place::Join ? sd.lastTime : time;
  SequenceItem item;
  item.time = at;
  item.callback = std::move(fn);
  sd.items.push_back(std::move(item));
  sd.duration = std::max(sd.duration, at);
  // Callbacks count as the last item too: after a 0.3 s leg and an appended callback, Join places
  // a tween at 0.3, not at 0.
  sd.lastTime = at;
  seq->duration = sd.duration;
}

void TweenManager::AppendInterval(TweenId sequence, float seconds) {
  TweenSlot* seq = Find(sequence);
  if (!seq || seq->kind != TweenKind::Sequence) return;
  if (seq->Has(kStarted) || seq->parent != kNoParent || !(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Warn("Sequence AppendInterval: " + std::to_string(seconds) + " s on " + Describe(sequence.index) +
              " is not added (a negative time, or the sequence is playing or nested)");
    return;
  }
  SequenceData& sd = *extras_[sequence.index].sequence;
  // The interval itself becomes the last item. With a duration of 0.4, adding 0.1 makes a
  // following Join land at 0.4 and a following Append at 0.5.
  sd.lastTime = sd.duration;
  sd.duration += seconds;
  seq->duration = sd.duration;
}

void TweenManager::PrependInterval(TweenId sequence, float seconds) {
  TweenSlot* seq = Find(sequence);
  if (!seq || seq->kind != TweenKind::Sequence) return;
  if (seq->Has(kStarted) || seq->parent != kNoParent || !(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Warn("Sequence PrependInterval: " + std::to_string(seconds) + " s on " + Describe(sequence.index) +
              " is not added (a negative time, or the sequence is playing or nested)");
    return;
  }
  SequenceData& sd = *extras_[sequence.index].sequence;
  // Items move by the same amount as lastTime and duration, so a later Join or Append keeps its
  // place relative to them.
  for (SequenceItem& item : sd.items) item.time += seconds;
  sd.lastTime += seconds;
  sd.duration += seconds;
  seq->duration = sd.duration;
}

// Turns items into time-sorted events. A leg at 0.3 with delay 0.1 and duration 0.2 has span 0.3,
// giving Begin at 0.4 and End at 0.6. A leg with no length after its delay becomes a single
// Instant event.
void TweenManager::BuildEvents(SequenceData& sd) const {
  sd.events.clear();
  for (uint32_t k = 0; k < sd.items.size(); ++k) {
    const SequenceItem& item = sd.items[k];
    if (item.child.IsNone()) {
      sd.events.push_back({item.time, k, SequenceEvent::Call});
    } else if (item.span - item.delay <= 0) {
      sd.events.push_back({item.time + item.delay, k, SequenceEvent::Instant});
    } else {
      sd.events.push_back({item.time + item.delay, k, SequenceEvent::Begin});
      sd.events.push_back({item.time + item.span, k, SequenceEvent::End});
    }
  }
  // At one time: legs that end there first, then the rest in the order they were added.
  std::stable_sort(sd.events.begin(), sd.events.end(), [](const SequenceEvent& a, const SequenceEvent& b) {
    // Rounding to whole ticks keeps the ordering transitive, as sorting requires; testing
    // differences against an epsilon would not.
    const int64_t ta = Tick(a.at), tb = Tick(b.at);
    if (ta != tb) return ta < tb;
    // Ending first lets a leg write its final value before the next leg at that time captures its
    // start from the same property.
    return (a.type == SequenceEvent::End) > (b.type == SequenceEvent::End);
  });
  sd.next = 0;
}

// ---------------------------------------------------------------- the frame

void TweenManager::OnPhase(FramePhase phase, World&) {
  if (phase == FramePhase::Tweens) Update(Time::deltaTime, Time::unscaledDeltaTime);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  Busy busy(*this);
  // Negative and NaN deltas become 0, so elapsed time does not run backward.
  const double scaled = deltaTime > 0 ? deltaTime : 0.0;
  const double unscaled = unscaledDeltaTime > 0 ? unscaledDeltaTime : 0.0;
  const uint32_t n = static_cast<uint32_t>(hot_.size());  // tweens made during this pass wait for the next
  // Compares against the count from the start of the previous pass, so a death since then, in that
  // pass or between passes, sends transform tweens through the full owner lookup. If the count was
  // 5 then and is 6 now, the shortcut is off for this whole pass.
  const uint64_t deathsBefore = deathsSeen_;
  deathsSeen_ = deaths_;
  for (uint32_t i = 0; i < n; ++i) {
    const TweenSlot& s = hot_[i];
    // One mask test covers both alive and not paused. Slots with a parent are skipped because
    // their sequence advances them; doing it here too would count their time twice.
    if ((s.flags & (kAlive | kPaused)) != kAlive || s.parent != kNoParent) continue;
    const double tau = s.elapsed + (s.Has(kUnscaled) ? unscaled : scaled);
    // The common case inline: a started transform tween with no callbacks, mid-way.
    if (s.IsTransformKind() && (s.flags & (kStarted | kHasOnUpdate)) == kStarted &&
        tau + kTimeEpsilon < s.Span() &&
        ((s.Has(kOwnerInWorld) && deaths_ == deathsBefore) || OwnerAlive(s))) {
      TweenSlot& w = hot_[i];
      w.elapsed = tau;
      // The end has been ruled out above, so progress is taken with done as false and completion
      // is left to AdvanceTween.
      ApplyToTransform(w, Evaluate(w.ease, w.Progress(tau - w.delay, false)));
      continue;
    }
    if (s.kind == TweenKind::Sequence)
      AdvanceSequence(i, tau);
    else
      AdvanceTween(i, tau);
    // Advancing only sets kCompleted; removal happens here, for roots alone. Children have to
    // outlive their completion because a looping sequence plays them again.
    if ((hot_[i].flags & (kAlive | kCompleted)) == (kAlive | kCompleted)) KillQuiet(i);
  }
}

// Sets kStarted before any user code runs, then captures start values, then fires OnStart. The
// caller must check that the tween is still alive afterwards, since the getter or OnStart may have
// killed it.
void TweenManager::Start(uint32_t i) {
  TweenSlot& s = hot_[i];
  s.flags |= kStarted;
  if (s.kind == TweenKind::Sequence) {
    BuildEvents(*extras_[i].sequence);
  } else if (s.kind == TweenKind::Value || s.kind == TweenKind::Alpha) {
    const TweenExtras& x = extras_[i];
    Vector4 current{0};
    if (!s.Has(kFromGiven) && x.get) current = x.get();  // user code: `s` may have moved
    CaptureStart(hot_[i], current);
  } else {
    CaptureStart(s, Vector4{0});
  }
  if (hot_[i].Has(kHasOnStart)) Fire(extras_[i].onStart);
}

// Takes u as time since the delay ended, across all loops. With a duration of 0.5 and 2 loops the
// total is 1.0, so u = 0.7 is in the second loop and u = 1.0 sets kCompleted. The flag is not
// cleared here; ResetPass does that for a replay.
void TweenManager::ApplyAt(uint32_t i, double u) {
  const TweenSlot& s = hot_[i];
  const double total = s.loops < 0 ? kForever : s.duration * s.loops;
  const bool done = u + kTimeEpsilon >= total;
  const float eased = Evaluate(s.ease, s.Progress(u, done));
  if (done) hot_[i].flags |= kCompleted;
  ApplyProgress(s, extras_[i], eased);
}

// Takes tau as total elapsed time including the delay. With a delay of 0.2, tau = 0.1 is only
// stored, while tau = 0.25 starts the tween and applies 0.05 s at once, so the overshoot is not
// lost.
void TweenManager::AdvanceTween(uint32_t i, double tau) {
  TweenSlot* s = &hot_[i];
  const uint32_t gen = s->generation;
  s->elapsed = tau;
  if (!s->Has(kStarted)) {
    if (tau + kTimeEpsilon < s->delay) return;
    // A leg whose owner is gone takes its whole sequence down, hence the root.
    if (!OwnerAlive(*s)) return KillQuiet(RootOf(i));
    Start(i);
    if (!Alive(i, gen)) return;
  }
  if (!OwnerAlive(hot_[i])) return KillQuiet(RootOf(i));
  // Remembered so that OnComplete fires only on the step that reaches the end, not when an already
  // completed leg is advanced again.
  const bool wasComplete = hot_[i].Has(kCompleted);
  ApplyAt(i, std::max(0.0, tau - hot_[i].delay));
  if (!Alive(i, gen)) return;
  s = &hot_[i];
  if (s->Has(kHasOnUpdate)) {
    Fire(extras_[i].onUpdate);
    if (!Alive(i, gen)) return;
    s = &hot_[i];
  }
  if (s->Has(kCompleted) && !wasComplete && s->Has(kHasOnComplete)) Fire(extras_[i].onComplete);
}

void TweenManager::AdvanceChild(TweenId child, double tau) {
  if (!Find(child)) return;
  if (hot_[child.index].kind == TweenKind::Sequence)
    AdvanceSequence(child.index, tau);
  else
    AdvanceTween(child.index, tau);
}

// Passing the delay as the elapsed time puts a child at local time 0 after its delay.
void TweenManager::BeginChild(TweenId child, double delay) {
  if (!Find(child)) return;
  const uint32_t c = child.index;
  if (hot_[c].kind == TweenKind::Sequence) return AdvanceSequence(c, delay);  // its own items at 0 go in order
  // A leg only starts here (start values, OnStart); the pass below writes its value once.
  if (hot_[c].Has(kStarted)) return;
  if (!OwnerAlive(hot_[c])) return KillQuiet(RootOf(c));
  hot_[c].elapsed = delay;
  Start(c);
}

// Plays as many loops as the time covers, with sd.loop counting finished ones. For length 0.5, 3
// loops and u = 1.2 in one frame, loops 0 and 1 are each played to 0.5 and loop 2 stops at 0.2.
// OnUpdate still fires once per call, after the last pass.
void TweenManager::AdvanceSequence(uint32_t i, double tau) {
  const uint32_t gen = hot_[i].generation;
  if (!OwnersAlive(i)) return KillQuiet(RootOf(i));
  hot_[i].elapsed = tau;
  if (!hot_[i].Has(kStarted)) {
    if (tau + kTimeEpsilon < hot_[i].delay) return;
    Start(i);
    if (!Alive(i, gen)) return;
  }
  SequenceData& sd = *extras_[i].sequence;  // stable: freed only after the outermost call returns
  const double u = std::max(0.0, tau - hot_[i].delay);
  for (;;) {
    const TweenSlot& s = hot_[i];
    const double length = s.duration;
    const bool forward = s.loopType == LoopType::Restart || sd.loop % 2 == 0;
    const bool lastLoop = s.loops >= 0 && sd.loop + 1 >= s.loops;
    double local = u - sd.loop * length;
    const bool loopDone = length <= kTimeEpsilon || local + kTimeEpsilon >= length;
    // Clamping to the length makes the pass reach the exact end of the loop; the excess stays in u
    // for the next turn.
    if (loopDone) local = length;
    if (forward)
      ForwardPass(i, local);
    else
      RenderSequence(i, length - local);
    if (!Alive(i, gen)) return;
    if (!loopDone) break;
    // Without the length test, a zero-length sequence that loops forever would not leave this
    // loop.
    if (lastLoop || length <= kTimeEpsilon) {  // an empty sequence loops no more
      hot_[i].flags |= kCompleted;
      if (hot_[i].Has(kHasOnUpdate)) Fire(extras_[i].onUpdate);
      if (Alive(i, gen) && hot_[i].Has(kHasOnComplete)) Fire(extras_[i].onComplete);
      return;
    }
    ++sd.loop;
    if (hot_[i].loopType == LoopType::Restart) {
      // At position 0 the started legs return to their start values before the next pass, without
      // firing callbacks.
      RenderSequence(i, 0);
      if (!Alive(i, gen)) return;
      ResetPass(i);
    } else if (sd.loop % 2 == 0) {
      ResetPass(i);  // a backward loop ended at 0: play forward again
    }
  }
  if (hot_[i].Has(kHasOnUpdate)) Fire(extras_[i].onUpdate);
}

// Handles the events up to position p in order, then gives the legs still in progress their value
// at p. sd.next remembers the place between frames, so an event runs once per pass.
void TweenManager::ForwardPass(uint32_t i, double p) {
  const uint32_t gen = hot_[i].generation;
  SequenceData& sd = *extras_[i].sequence;
  while (sd.next < sd.events.size() && sd.events[sd.next].at <= p + kTimeEpsilon) {
    // The event is copied and the index moved on before any user code runs.
    const SequenceEvent e = sd.events[sd.next++];
    SequenceItem& item = sd.items[e.item];
    switch (e.type) {
      case SequenceEvent::Call: Fire(item.callback); break;
      case SequenceEvent::Begin:
        item.begun = true;
        BeginChild(item.child, item.delay);
        break;
      case SequenceEvent::End:
        item.ended = true;
        // Advancing to the full span, not to p, lands the leg exactly on its end value however far
        // the frame overshoots.
        AdvanceChild(item.child, item.span);
        break;
      case SequenceEvent::Instant:
        item.begun = item.ended = true;
        AdvanceChild(item.child, item.span);
        break;
    }
    if (!Alive(i, gen)) return;
  }
  for (SequenceItem& item : sd.items) {
    if (!item.begun || item.ended) continue;
    // The child's time includes its delay: at p = 0.5 a leg at 0.3 with delay 0.1 gets 0.2 and is
    // 0.1 s into its motion.
    AdvanceChild(item.child, p - item.time);
    if (!Alive(i, gen)) return;
  }
}

// Writes values for a position without touching elapsed or firing OnStart, OnUpdate or OnComplete.
// A tween that has not started has no captured start and is left alone.
void TweenManager::Render(uint32_t i, double tau) {
  const TweenSlot& s = hot_[i];
  if (!s.Has(kStarted)) return;
  if (!OwnerAlive(s)) return KillQuiet(RootOf(i));
  const double u = std::clamp(tau - s.delay, 0.0, std::max(0.0, s.Span() - s.delay));
  if (s.kind != TweenKind::Sequence) {
    ApplyAt(i, u);
    return;
  }
  const double length = s.duration;
  int loop = 0;
  if (length > 0) {
    // The loop is derived from the time, not from sd.loop. With length 0.5, 3 loops and u = 1.5,
    // the division gives 3, which is capped to 2 so the position becomes the end of the last loop,
    // not the start of a fourth.
    loop = static_cast<int>(std::floor((u + kTimeEpsilon) / length));
    if (s.loops > 0) loop = std::min(loop, s.loops - 1);
  }
  const double local = std::clamp(u - loop * length, 0.0, length);
  const bool forward = s.loopType == LoopType::Restart || loop % 2 == 0;
  RenderSequence(i, forward ? local : length - local);
}

void TweenManager::RenderSequence(uint32_t i, double p) {
  const uint32_t gen = hot_[i].generation;
  SequenceData& sd = *extras_[i].sequence;
  // Last added first, so where legs share a property the earliest one decides.
  for (size_t k = sd.items.size(); k-- > 0;) {
    const SequenceItem& item = sd.items[k];
    if (item.child.IsNone() || !Find(item.child)) continue;
    Render(item.child.index, std::clamp(p - item.time, 0.0, item.span));
    if (!Alive(i, gen)) return;
  }
}

// Prepares another forward pass. kStarted stays set on the children, so captured start values are
// kept, while completion and elapsed time are cleared, recursively for nested sequences.
void TweenManager::ResetPass(uint32_t i) {
  SequenceData& sd = *extras_[i].sequence;
  sd.next = 0;
  for (SequenceItem& item : sd.items) {
    item.begun = item.ended = false;
    if (item.child.IsNone() || !Find(item.child)) continue;
    TweenSlot& c = hot_[item.child.index];
    c.flags &= ~kCompleted;
    c.elapsed = 0;
    if (c.kind == TweenKind::Sequence) {
      extras_[item.child.index].sequence->loop = 0;
      ResetPass(item.child.index);
    }
  }
}

// ---------------------------------------------------------------- ending

void TweenManager::KillQuiet(uint32_t i) {
  TweenSlot& s = hot_[i];
  if (!s.Has(kAlive)) return;
  // Cleared before the children are visited, so a nested call for the same slot returns at once
  // and live_ drops only once.
  s.flags &= ~kAlive;
  --live_;
  if (s.kind == TweenKind::Sequence)
    for (const SequenceItem& item : extras_[i].sequence->items)
      if (Find(item.child)) KillQuiet(item.child.index);
  if (busy_ > 0)
    pendingFree_.push_back(i);
  else
    Free(i);
}

// Jumps to the final state, fires OnComplete and kills the tween. Callers must hold a Busy scope,
// since the slot is still read after user code has run.
void TweenManager::CompleteNow(uint32_t i) {
  const uint32_t gen = hot_[i].generation;
  if (!OwnersAlive(i)) return KillQuiet(i);
  if (!hot_[i].Has(kStarted)) {
    Start(i);
    if (!Alive(i, gen)) return;
    if (!OwnersAlive(i)) return KillQuiet(i);
  }
  const TweenSlot& s = hot_[i];
  if (s.kind == TweenKind::Sequence) {
    SequenceData& sd = *extras_[i].sequence;
    // A finite Yoyo ends forward when its loop count is odd: 3 loops end at the far end, 2 loops
    // end back at the start. An endless one ends in whichever direction it is playing now.
    const bool endsForward = s.loopType == LoopType::Restart || (s.loops < 0 ? sd.loop % 2 == 0 : s.loops % 2 == 1);
    const bool nowForward = s.loopType == LoopType::Restart || sd.loop % 2 == 0;
    const double length = s.duration;
    if (endsForward) {
      if (!nowForward) {
        RenderSequence(i, 0);
        if (!Alive(i, gen)) return;
        ResetPass(i);
      }
      // Runs the remaining events of this pass, so unreached legs start and pending callbacks
      // fire. Whole loops still to come are skipped.
      ForwardPass(i, length);
    } else {
      if (nowForward) ForwardPass(i, length);
      if (Alive(i, gen)) RenderSequence(i, 0);
    }
  } else {
    // An endless tween has no last loop to take a result from, so it goes to full progress.
    const float end = s.loops < 0 ? 1.0f : s.Progress(0, true);
    ApplyProgress(s, extras_[i], Evaluate(s.ease, end));
  }
  if (!Alive(i, gen)) return;
  hot_[i].flags |= kCompleted;
  if (hot_[i].Has(kHasOnComplete)) Fire(extras_[i].onComplete);
  // OnComplete may already have killed it.
  if (Alive(i, gen)) KillQuiet(i);
}

// ---------------------------------------------------------------- many at once

// The sequences (or lone tweens) at the top of every live tween that `matches`, each once.
template <class Match>
std::vector<TweenId> TweenManager::RootsOf(Match&& matches) const {
  // Ids are collected before anything is ended, because callbacks may change the slots during the
  // ending; the generation in each id lets EndAll skip those already gone.
  std::vector<TweenId> roots;
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    if (!hot_[i].Has(kAlive) || !matches(i)) continue;
    const uint32_t r = RootOf(i);
    const TweenId rid{r, hot_[r].generation};
    if (std::find(roots.begin(), roots.end(), rid) == roots.end()) roots.push_back(rid);
  }
  return roots;
}

int TweenManager::EndAll(const std::vector<TweenId>& roots, bool complete) {
  Busy busy(*this);
  int n = 0;
  for (TweenId r : roots) {
    if (!Find(r)) continue;  // an earlier one's callback ended it
    // Counts roots, so a sequence with three matching legs adds one.
    ++n;
    if (complete)
      CompleteNow(r.index);
    else
      KillQuiet(r.index);
  }
  return n;
}

int TweenManager::Kill(const Object& target, bool complete) {
  const ObjectId id = target.id();
  return EndAll(RootsOf([&](uint32_t i) { return extras_[i].target == id || extras_[i].targetAlt == id; }), complete);
}

int TweenManager::KillById(std::string_view name, bool complete) {
  return EndAll(RootsOf([&](uint32_t i) { return extras_[i].id == name; }), complete);
}

int TweenManager::KillAll(bool complete) {
  // The list is fixed before the first callback runs, so tweens created by an OnComplete during
  // this call are not ended by it.
  return EndAll(RootsOf([this](uint32_t i) { return hot_[i].parent == kNoParent; }), complete);
}

bool TweenManager::IsTweening(const Object& target) const {
  const ObjectId id = target.id();
  // Paused tweens and legs inside a sequence count as well, including legs not yet reached.
  for (uint32_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].Has(kAlive) && (extras_[i].target == id || extras_[i].targetAlt == id)) return true;
  return false;
}

// Includes nested tweens as well as roots, and drops when a tween is killed, not when its slot is
// released.
int TweenManager::ActiveCount() const { return live_; }

}  // namespace bistro::tween
