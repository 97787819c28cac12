/*
 * Supplies both ends of a tween's life: CaptureStart fixes the start and end values when it
 * starts, and ApplyProgress writes the value between them at each later step. Capture must come
 * first and run once per creation, because it overwrites the given end with the absolute one; a
 * second run on a relative tween would add the offset again. Sequences hold no value of their own,
 * so both functions pass over them.
 */
#include "engine/tween/tween_values.h"


namespace bistro::tween {

namespace {

Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }

Vector4 FromXyz(const Vector3& v) { return {v.x, v.y, v.z, 0}; }

void CaptureRotation(TweenSlot& s, const Quaternion& current) {
  s.from = ToVector4(current);
  Quaternion end;
  // A relative quaternion end multiplies on the right, so it turns about the current local axes; a
  // relative Euler end adds angle by angle instead.
  if (s.Has(kQuatEnd))
    end = s.Has(kRelative) ? current * ToQuaternion(s.to) : ToQuaternion(s.to);
  else
    end = math::Euler(s.Has(kRelative) ? math::EulerAngles(current) + Xyz(s.to) : Xyz(s.to));
  end = math::Normalize(end);
  // q and -q are the same rotation, so flipping the sign changes only the path taken.
  if (glm::dot(current, end) < 0) end = -end;  // the short way
  s.to = ToVector4(end);
}

}  // namespace

void CaptureStart(TweenSlot& s, const Vector4& current) {
  Transform* t = s.transform;
  switch (s.kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::RotationEuler:
    case TweenKind::LocalRotationEuler:
    case TweenKind::Scale: {
      Vector3 v;
      switch (s.kind) {
        case TweenKind::Position: v = t->position(); break;
        case TweenKind::LocalPosition: v = t->localPosition(); break;
        case TweenKind::RotationEuler: v = t->eulerAngles(); break;
        case TweenKind::LocalRotationEuler: v = t->localEulerAngles(); break;
        default: v = t->localScale(); break;
      }
      s.from = FromXyz(v);
      if (s.Has(kRelative)) s.to = FromXyz(v + Xyz(s.to));
      return;
    }
    case TweenKind::PositionAxis:
    case TweenKind::LocalPositionAxis: {
      const Vector3 p = s.kind == TweenKind::PositionAxis ? t->position() : t->localPosition();
      s.from = {p[s.axis], 0, 0, 0};
      // Start 2 with a relative end of 3 becomes an end of 5.
      if (s.Has(kRelative)) s.to.x += s.from.x;
      return;
    }
    case TweenKind::Rotation: CaptureRotation(s, t->rotation()); return;
    case TweenKind::LocalRotation: CaptureRotation(s, t->localRotation()); return;
    case TweenKind::Value:
      if (!s.Has(kFromGiven)) s.from = current;
      if (s.Has(kRelative)) s.to += s.from;
      return;
    case TweenKind::Alpha:
      if (!s.Has(kFromGiven)) s.from = {current.w, 0, 0, 0};
      if (s.Has(kRelative)) s.to.x += s.from.x;
      return;
    case TweenKind::Sequence: return;
  }
}

void ApplyProgress(const TweenSlot& s, const TweenExtras& x, float e) {
  switch (s.kind) {
    case TweenKind::Value:
      if (x.set) x.set(glm::mix(s.from, s.to, e));
      return;
    case TweenKind::Alpha: {
      // Computed before the getter runs, since user code may grow the slot vector and leave s
      // dangling.
      const float alpha = glm::mix(s.from.x, s.to.x, e);
      if (!x.get || !x.set) return;
      // Read afresh at each step, so colour changes made elsewhere during the fade survive.
      Vector4 c = x.get();
      c.w = alpha;
      x.set(c);
      return;
    }
    case TweenKind::Sequence: return;
    default: ApplyToTransform(s, e); return;
  }
}

}  // namespace bistro::tween
