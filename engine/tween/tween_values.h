// What each tween kind reads when it starts and writes as it plays.
#pragma once

#include "engine/core/transform.h"
#include "engine/tween/tween_slot.h"

namespace bistro::tween {

// Fills s.from (unless it was given) and turns a relative end into an absolute
// one. `current` is what the getter read, for the Value and Alpha kinds.
void CaptureStart(TweenSlot& s, const Vector4& current);

// Writes the value at eased progress `eased`. Everything it needs from `s` is
// read before a user setter runs; `s` is never touched after one.
void ApplyProgress(const TweenSlot& s, const TweenExtras& x, float eased);

inline Vector4 ToVector4(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToQuaternion(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

// The transform kinds, inline: this is the frame loop's inner step.
inline void ApplyToTransform(const TweenSlot& s, float e) {
  Transform* t = s.transform;
  const Vector3 from{s.from.x, s.from.y, s.from.z};
  const Vector3 to{s.to.x, s.to.y, s.to.z};
  switch (s.kind) {
    case TweenKind::Position: t->SetPosition(glm::mix(from, to, e)); return;
    case TweenKind::LocalPosition: t->SetLocalPosition(glm::mix(from, to, e)); return;
    case TweenKind::PositionAxis: {
      Vector3 p = t->position();
      p[s.axis] = glm::mix(s.from.x, s.to.x, e);
      t->SetPosition(p);
      return;
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = t->localPosition();
      p[s.axis] = glm::mix(s.from.x, s.to.x, e);
      t->SetLocalPosition(p);
      return;
    }
    case TweenKind::Rotation:
      t->SetRotation(math::SlerpUnclamped(ToQuaternion(s.from), ToQuaternion(s.to), e));
      return;
    case TweenKind::LocalRotation:
      t->SetLocalRotation(math::SlerpUnclamped(ToQuaternion(s.from), ToQuaternion(s.to), e));
      return;
    case TweenKind::RotationEuler: t->SetEulerAngles(glm::mix(from, to, e)); return;
    case TweenKind::LocalRotationEuler: t->SetLocalEulerAngles(glm::mix(from, to, e)); return;
    case TweenKind::Scale: t->SetLocalScale(glm::mix(from, to, e)); return;
    default: return;
  }
}

}  // namespace bistro::tween
