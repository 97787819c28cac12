// Vectors, quaternions and Euler angles: see math.h for the conventions.
//
// Rotation-heavy routines (Euler, EulerAngles, Slerp) work in double inside and
// hand back floats, so round trips hold to float precision even near the poles.
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bistro {
namespace math {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;

// Cosine of the pitch below which EulerAngles treats the rotation as gimbal
// locked (x = +-90): y then carries the whole turn about the vertical and z is 0.
// 1e-5 sits well above float noise in a quaternion (~1e-7) and the rotation
// error of dropping z there is of the same order, far below ApproxEqual's 1e-4.
constexpr double kGimbalCos = 1e-5;

struct QuatD {
  double w, x, y, z;
};

QuatD Mul(const QuatD& a, const QuatD& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
          a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quaternion ToFloat(const QuatD& q) {
  return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                    static_cast<float>(q.z));
}

// Degrees wrapped into [0, 360) as a float (never -0, never 360 after rounding).
float WrapDegrees(double deg) {
  double d = std::fmod(deg, 360.0);
  if (d < 0) d += 360.0;
  float f = static_cast<float>(d);
  if (!(f < 360.0f)) f = 0.0f;  // 359.99999999 rounds up to 360.0f
  return f + 0.0f;              // turns -0 into +0
}

float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

float MaxAbs(const Quaternion& q) {
  return std::max({std::fabs(q.w), std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
}

// The shortest rotation taking +z to the unit vector f (used when LookRotation's
// up gives no information). Opposite to +z it turns half way round y, so up stays up.
Quaternion FromForward(const Vector3& f) {
  double d = f.z;  // dot(kForward, f)
  if (d < -1.0 + 1e-9) return Quaternion(0, 0, 1, 0);
  // cross(kForward, f) = (-f.y, f.x, 0); q = normalize(1 + d, cross).
  QuatD q{1.0 + d, -static_cast<double>(f.y), static_cast<double>(f.x), 0.0};
  double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y);
  return ToFloat({q.w / n, q.x / n, q.y / n, 0.0});
}

int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------- rotations

Quaternion Euler(const Vector3& degrees) {
  const double hx = degrees.x * kDeg2RadD * 0.5;
  const double hy = degrees.y * kDeg2RadD * 0.5;
  const double hz = degrees.z * kDeg2RadD * 0.5;
  const QuatD qx{std::cos(hx), std::sin(hx), 0, 0};
  const QuatD qy{std::cos(hy), 0, std::sin(hy), 0};
  const QuatD qz{std::cos(hz), 0, 0, std::sin(hz)};
  return ToFloat(Mul(Mul(qy, qx), qz));
}

Vector3 EulerAngles(const Quaternion& qf) {
  double w = qf.w, x = qf.x, y = qf.y, z = qf.z;
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  if (!(n > 0) || !std::isfinite(n)) return kZero;
  w /= n, x /= n, y /= n, z /= n;

  // Rotation matrix elements (row, column) of R = Ry * Rx * Rz:
  //   r12 = -sin x, r02 = sin y cos x, r22 = cos y cos x, r10 = cos x sin z, r11 = cos x cos z.
  const double r12 = 2 * (y * z - w * x);
  const double r02 = 2 * (x * z + w * y);
  const double r22 = 1 - 2 * (x * x + y * y);
  const double r10 = 2 * (x * y + w * z);
  const double r11 = 1 - 2 * (x * x + z * z);
  const double cosX = std::sqrt(r10 * r10 + r11 * r11);

  double ex, ey, ez;
  if (cosX > kGimbalCos) {
    ex = std::atan2(-r12, cosX);
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Gimbal lock: only y - z (looking straight down) or y + z (straight up) is
    // defined. Put it all into y and report z = 0.
    const double r00 = 1 - 2 * (y * y + z * z);
    const double r01 = 2 * (x * y - w * z);  // x = +90: r00 = cos(y-z), r01 = sin(y-z)
    ez = 0;
    if (-r12 > 0) {
      ex = kPiD / 2;
      ey = std::atan2(r01, r00);
    } else {
      ex = -kPiD / 2;
      ey = std::atan2(-r01, r00);  // x = -90: r00 = cos(y+z), r01 = -sin(y+z)
    }
  }
  return Vector3{WrapDegrees(ex * kRad2DegD), WrapDegrees(ey * kRad2DegD), WrapDegrees(ez * kRad2DegD)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const double ax = axis.x, ay = axis.y, az = axis.z;
  const double len = std::sqrt(ax * ax + ay * ay + az * az);
  if (!(len > 0)) return kIdentity;
  const double h = degrees * kDeg2RadD * 0.5;
  const double s = std::sin(h) / len;
  return ToFloat({std::cos(h), ax * s, ay * s, az * s});
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float fLen = Magnitude(forward);
  if (!(fLen > 1e-12f) || !std::isfinite(fLen)) return kIdentity;
  const Vector3 f = forward / fLen;

  Vector3 right = Cross(Normalized(up), f);
  const float rLen = Magnitude(right);
  if (!(rLen > 1e-5f)) return FromForward(f);  // up is zero or parallel to forward
  right /= rLen;
  const Vector3 u = Cross(f, right);
  return Normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // The relative rotation a^-1 * b turns by 2 * atan2(|v|, |w|): exact near 0 too.
  const Quaternion r = glm::conjugate(Normalize(a)) * Normalize(b);
  const double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
  const double deg = 2.0 * std::atan2(v, std::fabs(double(r.w))) * kRad2DegD;
  return std::min(180.0f, static_cast<float>(deg));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  if (maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& af, const Quaternion& bf, float tf) {
  const Quaternion an = Normalize(af);
  Quaternion bn = Normalize(bf);
  if (glm::dot(an, bn) < 0) bn = -bn;  // the short way
  if (tf == 0.0f) return an;
  if (tf == 1.0f) return bn;

  const QuatD a{an.w, an.x, an.y, an.z};
  const QuatD b{bn.w, bn.x, bn.y, bn.z};
  const double t = tf;
  // Angle between the two 4-vectors, accurate for tiny angles as well.
  const QuatD diff{a.w - b.w, a.x - b.x, a.y - b.y, a.z - b.z};
  const QuatD sum{a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z};
  const double dl = std::sqrt(diff.w * diff.w + diff.x * diff.x + diff.y * diff.y + diff.z * diff.z);
  const double sl = std::sqrt(sum.w * sum.w + sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
  const double theta = 2.0 * std::atan2(dl, sl);
  double ka, kb;
  const double s = std::sin(theta);
  if (s < 1e-9) {
    ka = 1.0 - t;
    kb = t;
  } else {
    ka = std::sin((1.0 - t) * theta) / s;
    kb = std::sin(t * theta) / s;
  }
  QuatD r{ka * a.w + kb * b.w, ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z};
  const double n = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
  if (!(n > 0)) return an;
  return ToFloat({r.w / n, r.x / n, r.y / n, r.z / n});
}

Quaternion Inverse(const Quaternion& q) {
  const float d = glm::dot(q, q);
  if (!(d > 0)) return kIdentity;
  return glm::conjugate(q) / d;
}

Quaternion Normalize(const Quaternion& q) {
  const double d = double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z;
  if (!(d > 0) || !std::isfinite(d)) return kIdentity;
  const double n = std::sqrt(d);
  return ToFloat({q.w / n, q.x / n, q.y / n, q.z / n});
}

// ---------------------------------------------------------------- vectors

float Angle(const Vector3& a, const Vector3& b) {
  const float c = Magnitude(Cross(a, b));
  const float d = Dot(a, b);
  if (c == 0.0f && d == 0.0f) return 0.0f;  // a zero vector
  return std::atan2(c, d) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float angle = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }

Vector3 Normalized(const Vector3& v) {
  const float m = Magnitude(v);
  if (!(m > 0.0f) || !std::isfinite(m)) return kZero;
  return v / m;
}

Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t), LerpUnclamped(a.z, b.z, t)};
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 d = target - current;
  const float sq = SqrMagnitude(d);
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  maxLength = std::max(0.0f, maxLength);
  const float sq = SqrMagnitude(v);
  if (sq <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sq));
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  const float nn = Dot(normal, normal);
  if (!(nn > 0.0f)) return v;
  return v - normal * (Dot(v, normal) / nn);
}

// ---------------------------------------------------------------- scalars

float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) {
  if (t == 1.0f) return b;  // a + (b - a) need not round back to b
  return a + (b - a) * t;
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = t - std::floor(t / length) * length;
  if (r < 0.0f) r += length;
  if (!(r < length)) r = 0.0f;
  return r + 0.0f;
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Approximately(float a, float b) {
  const float tol = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon);
  return std::fabs(b - a) <= tol;
}

Color LerpColor(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
          LerpUnclamped(a.a, b.a, t)};
}

int RoundHalfToEven(float v) {
  const double d = v;
  if (std::isnan(d)) return 0;
  const double f = std::floor(d);
  const double frac = d - f;  // exact: a float's fraction fits in a double
  double r;
  if (frac < 0.5) {
    r = f;
  } else if (frac > 0.5) {
    r = f + 1.0;
  } else {
    r = (std::fmod(f, 2.0) == 0.0) ? f : f + 1.0;
  }
  return SaturateToInt(r);
}

int TruncateToInt(float v) { return SaturateToInt(std::trunc(static_cast<double>(v))); }

bool ApproxEqual(const Vector3& a, const Vector3& b, float eps) { return MaxAbs(a - b) <= eps; }

bool ApproxEqual(const Quaternion& a, const Quaternion& b, float eps) {
  const Quaternion an = Normalize(a), bn = Normalize(b);
  return std::min(MaxAbs(an - bn), MaxAbs(an + bn)) <= eps;
}

}  // namespace math
}  // namespace bistro
