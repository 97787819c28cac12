// TweenManager: every tween and sequence of a world, advanced once per frame.
//
// It is the world's system for FramePhase::Tweens (step 7 of the frame):
// world.GetSystem<tween::TweenManager>(). Game code rarely talks to it
// directly; the factories in tween.h and the Tween/Sequence handles do.
//
// Storage: a flat slot table (hot TweenSlot vector, cold TweenExtras deque),
// ids are (slot, generation). The frame loop walks the hot vector in slot
// order, skips tweens held by a sequence (their sequence drives them), checks
// owners and writes transforms through a switch on the kind: no allocation
// and no std::function call for transform tweens. Owners are checked with
// Object::Find; the world announces every GameObject it destroys, so in a
// frame in which none died since the last pass, transform tweens (whose
// owner is a GameObject of this world) skip that lookup.
//
// Re-entrancy: callbacks may create, kill or complete any tween, their own
// included. While user code can run, killed slots are only marked dead; they
// are freed (and their callbacks destroyed) once the outermost call returns,
// and no slot is reused in between. The hot vector may grow inside a
// callback, so code here never keeps a TweenSlot reference across user code.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/tween/tween_slot.h"

namespace bistro {
class Object;
class Transform;
}  // namespace bistro

namespace bistro::tween {

class TweenManager final : public WorldSystem {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of World::Current(), made on first use; nullptr when no world exists.
  static TweenManager* Current();
  // The same, but never made: what handles use.
  static TweenManager* Existing();

  void OnPhase(FramePhase phase, World& world) override;
  void OnObjectDestroyed(GameObject&) override { ++deaths_; }
  // One frame: game-time tweens advance by `deltaTime`, unscaled ones by `unscaledDeltaTime`.
  void Update(float deltaTime, float unscaledDeltaTime);

  // ---- making tweens (the factories in tween.h check their arguments first)
  TweenId CreateTransformTween(TweenKind kind, Transform& transform, const Vector4& end, float duration,
                               int axis = 0, bool quaternionEnd = false);
  // `from` null: the start is read through `get` when the tween starts.
  TweenId CreateValueTween(TweenKind kind, Object& owner, std::function<Vector4()> get,
                           std::function<void(const Vector4&)> set, const Vector4& end, float duration,
                           const Vector4* from = nullptr);
  TweenId CreateSequence(const Object* owner);

  // ---- one tween (calls on a stale id do nothing)
  bool IsActive(TweenId id) const;
  bool IsPlaying(TweenId id) const;
  void SetEase(TweenId id, Ease ease);
  void SetDelay(TweenId id, float seconds);
  void SetLoops(TweenId id, int count, LoopType type);
  void SetRelative(TweenId id, bool relative);
  void SetUnscaled(TweenId id, bool unscaled);
  enum class Callback { Start, Update, Complete };
  void SetCallback(TweenId id, Callback which, std::function<void()> fn);
  void SetTarget(TweenId id, const Object& target);
  void SetId(TweenId id, std::string name);
  void SetPaused(TweenId id, bool paused);
  // complete: jump to the end and fire OnComplete first.
  void Kill(TweenId id, bool complete);
  void Complete(TweenId id);

  // ---- building a sequence (only before it starts playing)
  enum class Place { Append, Join, At };
  void Add(TweenId sequence, Place place, float time, TweenId child);
  void AddCallback(TweenId sequence, Place place, float time, std::function<void()> fn);
  void AppendInterval(TweenId sequence, float seconds);
  void PrependInterval(TweenId sequence, float seconds);
  // One loop of a sequence (or tween), in seconds; 0 for a stale id.
  float Duration(TweenId id) const;

  // ---- many at once; each returns how many top-level tweens and sequences it ended
  // Tweens whose target is `target` (transform tweens also match their GameObject).
  // A tween inside a sequence takes its whole sequence with it.
  int Kill(const Object& target, bool complete);
  int KillById(std::string_view id, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const Object& target) const;
  int ActiveCount() const;  // live tweens and sequences, nested ones included

 private:
  struct Busy {
    explicit Busy(TweenManager& m);
    ~Busy();
    TweenManager& manager;
  };

  uint32_t Allocate(TweenKind kind, ObjectId owner);
  void Free(uint32_t i);
  void FlushFrees();
  TweenSlot* Find(TweenId id);
  const TweenSlot* Find(TweenId id) const;
  bool Alive(uint32_t i, uint32_t generation) const;
  bool OwnerAlive(const TweenSlot& s) const;
  bool OwnersAlive(uint32_t i) const;  // own owner and every nested one
  uint32_t RootOf(uint32_t i) const;
  bool Nested(TweenId id, const char* call) const;  // logs when it is
  std::string Describe(uint32_t i) const;
  void Fire(const std::function<void()>& fn);
  void Fire(SharedCallback fn);

  template <class Match>
  std::vector<TweenId> RootsOf(Match&& matches) const;
  int EndAll(const std::vector<TweenId>& roots, bool complete);
  void KillQuiet(uint32_t i);
  void CompleteNow(uint32_t i);
  void Start(uint32_t i);

  // Forward in time to `tau` on the tween's own timeline: values, callbacks, completion.
  void AdvanceTween(uint32_t i, double tau);
  void AdvanceSequence(uint32_t i, double tau);
  void AdvanceChild(TweenId child, double tau);
  void BeginChild(TweenId child, double delay);
  // Processes the events of this pass up to `p`, then brings running children to `p`.
  void ForwardPass(uint32_t i, double p);
  // Values at `tau` with no callbacks (backward loops, rewinds).
  void Render(uint32_t i, double tau);
  void RenderSequence(uint32_t i, double p);
  // Ready to play a pass again from 0 (keeps the captured start values).
  void ResetPass(uint32_t i);
  void BuildEvents(SequenceData& sd) const;
  void ApplyAt(uint32_t i, double u);  // u: time after the delay

  std::vector<TweenSlot> hot_;
  std::deque<TweenExtras> extras_;  // a deque: callbacks stay put while they run
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;
  int busy_ = 0;
  int live_ = 0;
  uint64_t deaths_ = 0;      // GameObjects of this world destroyed so far
  uint64_t deathsSeen_ = 0;  // ... when the last frame pass began
};

}  // namespace bistro::tween
