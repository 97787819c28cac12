/*
 * Builds tweens by packing every kind of end value into a Vector4 and handing it to the tween
 * manager with a kind that says how to read it. Creation passes through Maker, which checks the
 * arguments and supplies the manager; transform tweens go on through OnTransform, the others
 * through getter and setter functions on a Vector4. A refused request is logged and yields a
 * default handle, so callers can keep chaining. Killing and querying use only a manager that
 * already exists, and report nothing done without one.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_values.h"

namespace bistro::tween {

namespace {

// Callers fill unused components with 0, so one test of all four serves scalars, vectors, colours
// and quaternions alike.
bool Finite(const Vector4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Used for log messages only. The runtime casts are needed because owners arrive as plain Object
// references; a component is reported under the name of its game object.
std::string NameOf(const Object& o) {
  if (auto* g = dynamic_cast<const GameObject*>(&o)) return "'" + g->name + "'";
  if (auto* c = dynamic_cast<const Component*>(&o)) return "'" + c->gameObject().name + "'";
  return "an object";
}

// The manager to make a tween in, or nullptr after saying why not.
TweenManager* Maker(const char* call, const Object& owner, const Vector4& end, float& duration) {
  TweenManager* m = TweenManager::Current();
  if (!m) {
    Log::Error(std::string(call) + ": no world exists; no tween is made for " + NameOf(owner));
    return nullptr;
  }
  // A bad end value refuses the tween, since no sensible target can be substituted, while a bad
  // duration below is merely corrected.
  if (!Finite(end)) {
    Log::Error(std::string(call) + ": the end value for " + NameOf(owner) + " is not a number; no tween is made");
    return nullptr;
  }
  // The negated comparison also catches NaN, for which every ordering test is false. So -1, NaN
  // and infinity all become 0, and because duration is a reference, the caller then passes on the
  // corrected value.
  if (!(duration >= 0) || !std::isfinite(duration)) {
    Log::Warn(std::string(call) + ": duration " + std::to_string(duration) + " s for " + NameOf(owner) +
              " is not a duration; it ends at once");
    duration = 0;
  }
  return m;
}

// The axis matters to the single-axis kinds. quaternionEnd tells the manager that end holds a
// quaternion and not Euler angles: both forms use the same rotation kinds, so the kind alone
// cannot tell them apart.
Tween OnTransform(const char* call, TweenKind kind, Transform& t, const Vector4& end, float duration, int axis = 0,
                  bool quaternionEnd = false) {
  TweenManager* m = Maker(call, t, end, duration);
  return m ? Tween(m->CreateTransformTween(kind, t, end, duration, axis, quaternionEnd)) : Tween();
}

Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0}; }

}  // namespace

Tween Move(Transform& t, const Vector3& end, float d) {
  return OnTransform("tween::Move", TweenKind::Position, t, Pack(end), d);
}
// For single-axis moves the end value sits in x whatever the axis; the last argument picks the
// axis, 0 for X, 1 for Y and 2 for Z. MoveY to 5 therefore passes {5, 0, 0, 0} with axis 1.
Tween MoveX(Transform& t, float end, float d) {
  return OnTransform("tween::MoveX", TweenKind::PositionAxis, t, {end, 0, 0, 0}, d, 0);
}
Tween MoveY(Transform& t, float end, float d) {
  return OnTransform("tween::MoveY", TweenKind::PositionAxis, t, {end, 0, 0, 0}, d, 1);
}
Tween MoveZ(Transform& t, float end, float d) {
  return OnTransform("tween::MoveZ", TweenKind::PositionAxis, t, {end, 0, 0, 0}, d, 2);
}
Tween LocalMove(Transform& t, const Vector3& end, float d) {
  return OnTransform("tween::LocalMove", TweenKind::LocalPosition, t, Pack(end), d);
}
Tween LocalMoveX(Transform& t, float end, float d) {
  return OnTransform("tween::LocalMoveX", TweenKind::LocalPositionAxis, t, {end, 0, 0, 0}, d, 0);
}
Tween LocalMoveY(Transform& t, float end, float d) {
  return OnTransform("tween::LocalMoveY", TweenKind::LocalPositionAxis, t, {end, 0, 0, 0}, d, 1);
}
Tween LocalMoveZ(Transform& t, float end, float d) {
  return OnTransform("tween::LocalMoveZ", TweenKind::LocalPositionAxis, t, {end, 0, 0, 0}, d, 2);
}

// The mode only selects the kind; the end goes along as Euler angles either way.
Tween Rotate(Transform& t, const Vector3& endEuler, float d, RotateMode mode) {
  return OnTransform("tween::Rotate", mode == RotateMode::Full ? TweenKind::RotationEuler : TweenKind::Rotation, t,
                     Pack(endEuler), d);
}
Tween LocalRotate(Transform& t, const Vector3& endEuler, float d, RotateMode mode) {
  return OnTransform("tween::LocalRotate",
                     mode == RotateMode::Full ? TweenKind::LocalRotationEuler : TweenKind::LocalRotation, t,
                     Pack(endEuler), d);
}
// The unqualified ToVector4 is the quaternion conversion; detail::ToVector4 below is a different
// function. The final true must accompany it, or the four components would be taken for angles.
Tween RotateQuaternion(Transform& t, const Quaternion& end, float d) {
  return OnTransform("tween::RotateQuaternion", TweenKind::Rotation, t, ToVector4(end), d, 0, true);
}
Tween LocalRotateQuaternion(Transform& t, const Quaternion& end, float d) {
  return OnTransform("tween::LocalRotateQuaternion", TweenKind::LocalRotation, t, ToVector4(end), d, 0, true);
}

Tween Scale(Transform& t, const Vector3& end, float d) {
  return OnTransform("tween::Scale", TweenKind::Scale, t, Pack(end), d);
}
Tween Scale(Transform& t, float end, float d) {
  return OnTransform("tween::Scale", TweenKind::Scale, t, {end, end, end, 0}, d);
}

Tween Value(Object& owner, float from, float to, float d, std::function<void(float)> onValue) {
  const Vector4 start{from, 0, 0, 0};
  // Packing from beside to lets one check cover both numbers. This vector is only for checking;
  // the tween itself gets {to, 0, 0, 0}.
  TweenManager* m = Maker("tween::Value", owner, {to, from, 0, 0}, d);
  if (!m) return Tween();
  std::function<void(const Vector4&)> set;
  // An empty onValue leaves set empty too. Wrapping it regardless would give a setter that looks
  // usable but throws when called.
  if (onValue) set = [fn = std::move(onValue)](const Vector4& v) { fn(v.x); };
  // The getter is null because the start is given. It is passed as a pointer to a local, valid
  // only until this function returns.
  return Tween(m->CreateValueTween(TweenKind::Value, owner, nullptr, std::move(set), {to, 0, 0, 0}, d, &start));
}

Tween Value(Object& owner, const Vector3& from, const Vector3& to, float d, std::function<void(Vector3)> onValue) {
  const Vector4 start = Pack(from);
  // Three components leave no room to check both ends in one vector, so the start is tested here
  // and the end in Maker.
  if (!Finite(start)) {
    Log::Error("tween::Value: the start value for " + NameOf(owner) + " is not a number; no tween is made");
    return Tween();
  }
  TweenManager* m = Maker("tween::Value", owner, Pack(to), d);
  if (!m) return Tween();
  std::function<void(const Vector4&)> set;
  if (onValue) set = [fn = std::move(onValue)](const Vector4& v) { fn({v.x, v.y, v.z}); };
  return Tween(m->CreateValueTween(TweenKind::Value, owner, nullptr, std::move(set), Pack(to), d, &start));
}

namespace detail {
Tween ToVector4(const char* call, Object& owner, std::function<Vector4()> get,
                std::function<void(const Vector4&)> set, const Vector4& end, float d) {
  // To() leaves its wrappers empty when the caller's functions are empty, so this test sees the
  // caller's mistake. A getter is required, unlike in Value, because no start value is passed.
  if (!get || !set) {
    Log::Error(std::string(call) + ": the getter or setter for " + NameOf(owner) + " is empty; no tween is made");
    return Tween();
  }
  TweenManager* m = Maker(call, owner, end, d);
  return m ? Tween(m->CreateValueTween(TweenKind::Value, owner, std::move(get), std::move(set), end, d)) : Tween();
}
}  // namespace detail

Tween Fade(Object& owner, std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float d) {
  // This must come before the wrapping below: a std::function made from either lambda is never
  // empty, even if the function captured inside is.
  if (!get || !set) {
    Log::Error("tween::Fade: the getter or setter for " + NameOf(owner) + " is empty; no tween is made");
    return Tween();
  }
  TweenManager* m = Maker("tween::Fade", owner, {endAlpha, 0, 0, 0}, d);
  if (!m) return Tween();
  // The whole colour is carried, so the setter can be given a complete Color although only alpha
  // is being faded.
  auto get4 = [get = std::move(get)]() -> Vector4 {
    const Color c = get();
    return {c.r, c.g, c.b, c.a};
  };
  auto set4 = [set = std::move(set)](const Vector4& v) { set(Color{v.x, v.y, v.z, v.w}); };
  // The end alpha sits in x, while the getter and setter keep alpha in w. The Alpha kind marks
  // this layout; with the Value kind the same vector would read as a full colour end.
  return Tween(m->CreateValueTween(TweenKind::Alpha, owner, std::move(get4), std::move(set4), {endAlpha, 0, 0, 0}, d));
}

// The null owner means the sequence is not tied to the life of an object of its own.
Sequence NewSequence() {
  TweenManager* m = TweenManager::Current();
  if (!m) {
    Log::Error("tween::NewSequence: no world exists; no sequence is made");
    return Sequence();
  }
  return Sequence(m->CreateSequence(nullptr));
}

Sequence NewSequence(Object& owner) {
  TweenManager* m = TweenManager::Current();
  if (!m) {
    Log::Error("tween::NewSequence: no world exists; no sequence is made for " + NameOf(owner));
    return Sequence();
  }
  return Sequence(m->CreateSequence(&owner));
}

// Returns 0 without a manager, as do the two overloads and variants below, so calling these during
// shutdown needs no check first.
int Kill(const Object& target, bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->Kill(target, complete) : 0;
}

int Kill(std::string_view id, bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillById(id, complete) : 0;
}

int KillAll(bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillAll(complete) : 0;
}

bool IsTweening(const Object& target) {
  TweenManager* m = TweenManager::Existing();
  return m && m->IsTweening(target);
}

}  // namespace bistro::tween
