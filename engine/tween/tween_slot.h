// The manager's storage for one tween or sequence.
//
// Hot and cold halves live in two parallel vectors indexed by slot: the frame
// loop reads only TweenSlot (kind, timing, owner, cached transform, start and
// end values); callbacks, getter/setter pairs, ids and sequence timelines sit
// in TweenExtras and are touched only when a flag says they exist.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween_types.h"

namespace bistro {
class Transform;
}

namespace bistro::tween {

enum class TweenKind : uint8_t {
  Position,            // world position, full vector
  LocalPosition,
  PositionAxis,        // one world axis (`axis`)
  LocalPositionAxis,
  Rotation,            // world rotation, slerp the short way
  LocalRotation,
  RotationEuler,       // world Euler angles lerped as given (beyond 360)
  LocalRotationEuler,
  Scale,               // local scale
  Value,               // getter/setter pair of `width` floats
  Alpha,               // the alpha of a colour getter/setter
  Sequence,
};

enum TweenFlag : uint16_t {
  kAlive = 1 << 0,
  kStarted = 1 << 1,    // start values captured, OnStart fired
  kCompleted = 1 << 2,  // reached its end (inside a sequence: in this pass)
  kPaused = 1 << 3,
  kUnscaled = 1 << 4,
  kRelative = 1 << 5,   // end = start + given value
  kFromGiven = 1 << 6,  // the start value was given, not read at start
  kQuatEnd = 1 << 7,    // rotation end given as a quaternion
  kHasOnStart = 1 << 8,
  kHasOnUpdate = 1 << 9,
  kHasOnComplete = 1 << 10,
  kOwnerInWorld = 1 << 11,  // a GameObject of the manager's world: its death is announced
};

inline constexpr uint32_t kNoParent = UINT32_MAX;
inline constexpr double kTimeEpsilon = 1e-6;  // three frames of 0.1 s reach 0.3
inline constexpr double kForever = 1e300;

struct TweenSlot {
  uint32_t generation = 0;
  uint16_t flags = 0;
  TweenKind kind = TweenKind::Value;
  uint8_t axis = 0;   // PositionAxis kinds: 0 x, 1 y, 2 z; Value: number of floats
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  int32_t loops = 1;  // -1: forever
  uint32_t parent = kNoParent;  // the sequence that drives this one
  double duration = 0;  // one loop; a sequence's is its timeline's length
  double delay = 0;
  double elapsed = 0;  // own timeline, delay included
  ObjectId owner;      // destroyed owner: the tween dies quietly
  Transform* transform = nullptr;  // valid while the owner lives
  Vector4 from{0};
  Vector4 to{0};  // quaternions as (x, y, z, w)

  bool Has(uint16_t f) const { return (flags & f) != 0; }
  bool IsTransformKind() const { return kind < TweenKind::Value; }
  // The whole timeline: delay, then every loop.
  double Span() const { return loops < 0 ? kForever : delay + duration * loops; }

  // Progress in [0, 1] through the current loop at time `u` after the delay;
  // `done`: the last loop has ended.
  float Progress(double u, bool done) const {
    if (done) return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
    if (duration <= 0) return 1.0f;
    if (u <= 0) return 0.0f;
    const double x = u / duration;
    if (loops == 1) return static_cast<float>(x);
    const double k = static_cast<double>(static_cast<int64_t>(x));
    double frac = x - k;
    if (loopType == LoopType::Yoyo && (static_cast<int64_t>(k) & 1)) frac = 1.0 - frac;
    return static_cast<float>(frac);
  }
};

struct SequenceItem {
  double time = 0;     // where the item sits on the sequence's timeline
  double span = 0;     // child's whole timeline (its delay included)
  double delay = 0;    // child's delay: it begins at time + delay
  TweenId child;       // none for a callback
  std::function<void()> callback;
  bool begun = false;  // this pass
  bool ended = false;
};

struct SequenceEvent {
  enum Type : uint8_t { End, Begin, Instant, Call };
  double at = 0;
  uint32_t item = 0;
  Type type = Call;
};

struct SequenceData {
  std::vector<SequenceItem> items;
  std::vector<SequenceEvent> events;  // built when the sequence starts, in timeline order
  double duration = 0;
  double lastTime = 0;  // where Join places an item
  size_t next = 0;      // first event not yet processed in this pass
  int loop = 0;         // loops finished so far
};

// Shared so that a callback may replace or kill its own tween while it runs.
using SharedCallback = std::shared_ptr<const std::function<void()>>;

struct TweenExtras {
  SharedCallback onStart, onUpdate, onComplete;
  std::function<Vector4()> get;
  std::function<void(const Vector4&)> set;
  std::string id;
  std::unique_ptr<SequenceData> sequence;
  ObjectId target;     // what Kill(target) matches
  ObjectId targetAlt;  // transform tweens: the GameObject matches as well
};

}  // namespace bistro::tween
