// Vectors, quaternions and Euler angles as the game speaks of them.
//
// Conventions: left-handed, y up, z forward, x right. Euler angles are in
// degrees and applied Z first, then X, then Y (q = qY * qX * qZ). Quaternion
// composition and vector rotation are glm's; those formulas are the same in
// either handedness, so a positive turn about y takes forward (0,0,1) to
// right (1,0,0), and a positive turn about x pitches forward down to (0,-1,0).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bistro {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm stores (w, x, y, z); construct with Quaternion(w, x, y, z)
using Matrix4x4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

inline const Vector3 kZero{0, 0, 0};
inline const Vector3 kOne{1, 1, 1};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kRight{1, 0, 0};
inline const Quaternion kIdentity{1, 0, 0, 0};

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Euler angles in degrees, each in [0, 360), of a rotation; Euler(EulerAngles(q)) == q up to sign.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);

// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to `up` picks a stable up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
// Turns `from` toward `to` by at most `maxDegrees` (never past `to`; negative moves away).
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Spherical interpolation the short way; t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);

float Angle(const Vector3& a, const Vector3& b);  // degrees, [0, 180]
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);  // the float, vector and colour Lerps give exactly b at t == 1
float InverseLerp(float a, float b, float v);  // clamped to [0, 1]; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);  // in [0, length); 0 when length <= 0
float DeltaAngle(float current, float target);  // shortest signed difference in degrees, (-180, 180]
float LerpAngle(float a, float b, float t);
bool Approximately(float a, float b);  // |a - b| within 1e-6 of the larger, or within kEpsilon
Color LerpColor(const Color& a, const Color& b, float t);  // t clamped

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundHalfToEven(float v);
// Amounts become integers by truncation toward zero (2.9 -> 2, -2.9 -> -2).
int TruncateToInt(float v);
// Both saturate at the int limits; NaN gives 0.

bool ApproxEqual(const Vector3& a, const Vector3& b, float eps = 1e-4f);
// The same rotation (q and -q are the same rotation).
bool ApproxEqual(const Quaternion& a, const Quaternion& b, float eps = 1e-4f);

}  // namespace math
}  // namespace bistro
