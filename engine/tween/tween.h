// Tweens of the current world: moves, turns, scales, fades, values, sequences.
//
//   tween::Move(coin.transform(), target, 0.4f).SetEase(Ease::InQuad);
//   tween::LocalMoveY(icon, 30, 0.2f).SetLoops(2, LoopType::Yoyo);
//   tween::Rotate(door, {0, 90, 0}, 0.5f);                      // the short way
//   tween::To(owner, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.3f);
//
// Every tween has an owner object (a transform's GameObject, or the owner
// given to To/Value/Fade). When the owner is destroyed the tween dies
// quietly: no more values written, no callbacks. Tweens advance once per
// frame, in the frame's tween step, by Time::deltaTime (SetUpdate(true):
// Time::unscaledDeltaTime). A tween starts at the first tween step after it
// is made (after its delay; one made in Update starts in the same frame) and
// reads its start values then. Bad arguments are logged and give an inert
// handle or a corrected value; nothing throws.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/math/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"

namespace bistro {
class Object;
class Transform;
}  // namespace bistro

namespace bistro::tween {

// ---- transforms (owner: the transform's GameObject; target: the transform)
Tween Move(Transform& t, const Vector3& end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
Tween LocalMove(Transform& t, const Vector3& end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);
// Euler angles in degrees.
Tween Rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween RotateQuaternion(Transform& t, const Quaternion& end, float duration);
Tween LocalRotateQuaternion(Transform& t, const Quaternion& end, float duration);
Tween Scale(Transform& t, const Vector3& end, float duration);  // local scale
Tween Scale(Transform& t, float end, float duration);           // the same on every axis

// ---- plain values from a given start, handed to `onValue` each frame
Tween Value(Object& owner, float from, float to, float duration, std::function<void(float)> onValue);
Tween Value(Object& owner, const Vector3& from, const Vector3& to, float duration,
            std::function<void(Vector3)> onValue);

// ---- any property through a getter and a setter (float, Vector2, Vector3, Color)
namespace detail {
Tween ToVector4(const char* call, Object& owner, std::function<Vector4()> get,
                std::function<void(const Vector4&)> set, const Vector4& end, float duration);
}

template <class T>
Tween To(Object& owner, std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
         T end, float duration) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                    std::is_same_v<T, Color>,
                "tween::To tweens float, Vector2, Vector3 or Color");
  auto pack = [](const T& v) -> Vector4 {
    if constexpr (std::is_same_v<T, float>) return {v, 0, 0, 0};
    else if constexpr (std::is_same_v<T, Vector2>) return {v.x, v.y, 0, 0};
    else if constexpr (std::is_same_v<T, Vector3>) return {v.x, v.y, v.z, 0};
    else return {v.r, v.g, v.b, v.a};
  };
  auto unpack = [](const Vector4& v) -> T {
    if constexpr (std::is_same_v<T, float>) return v.x;
    else if constexpr (std::is_same_v<T, Vector2>) return {v.x, v.y};
    else if constexpr (std::is_same_v<T, Vector3>) return {v.x, v.y, v.z};
    else return Color{v.x, v.y, v.z, v.w};
  };
  std::function<Vector4()> get4;
  std::function<void(const Vector4&)> set4;
  if (get) get4 = [get = std::move(get), pack] { return pack(get()); };
  if (set) set4 = [set = std::move(set), unpack](const Vector4& v) { set(unpack(v)); };
  return detail::ToVector4("tween::To", owner, std::move(get4), std::move(set4), pack(end), duration);
}

// The alpha of a colour property (a UI image, a text, a material tint).
Tween Fade(Object& owner, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
           float duration);

// ---- sequences; a sequence with an owner dies quietly with it, as it does
// when the owner of any tween inside it is destroyed.
Sequence NewSequence();
Sequence NewSequence(Object& owner);

// ---- many at once; each returns how many tweens and sequences it ended
// Tweens whose target is `target` (a transform tween also matches its
// GameObject); a tween inside a sequence takes its whole sequence with it.
// complete: jump to the end and fire OnComplete first.
int Kill(const Object& target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object& target);

}  // namespace bistro::tween
