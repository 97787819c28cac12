#include "engine/motion/room_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace bistro::motion {

namespace {

std::array<Vector3, 8> Corners(const ViewBox& b) {
  std::array<Vector3, 8> out;
  for (int i = 0; i < 8; ++i)
    out[i] = {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
  return out;
}

// Along one screen axis (a = 0 for x, 1 for y) the camera coordinate c on that
// axis keeps every corner within |p_a - c| <= k (p_z - z) while c lies in
// [lo + k z, hi - k z]; returns lo and hi.
struct Span {
  float lo = -std::numeric_limits<float>::infinity();
  float hi = std::numeric_limits<float>::infinity();
};

Span Across(const std::array<Vector3, 8>& corners, int a, float k) {
  Span s;
  for (const Vector3& p : corners) {
    s.lo = std::max(s.lo, p[a] - k * p.z);
    s.hi = std::min(s.hi, p[a] + k * p.z);
  }
  return s;
}

}  // namespace

Vector3 RoomViewPosition(const ViewShape& shape, const ViewBox& room, const ViewBox& level, const Vector3& focus) {
  const Quaternion toCamera = math::Inverse(shape.rotation);
  std::array<Vector3, 8> roomCorners = Corners(room), levelCorners = Corners(level);
  for (Vector3& p : roomCorners) p = toCamera * p;
  for (Vector3& p : levelCorners) p = toCamera * p;
  const Vector3 f = toCamera * focus;

  const float tanV = std::tan(std::clamp(shape.fieldOfView, 1.0f, 170.0f) * 0.5f * math::kDeg2Rad);
  const float tanH = tanV * std::max(shape.aspect, 1e-3f);
  const float keep = std::clamp(1 - shape.margin, 0.05f, 1.0f);
  const float kx = keep * tanH, ky = keep * tanV;

  const Span x = Across(roomCorners, 0, kx), y = Across(roomCorners, 1, ky);
  // The nearest z at which both spans are still open, and no nearer than minDistance.
  const float z = std::min({(x.hi - x.lo) / (2 * kx), (y.hi - y.lo) / (2 * ky), f.z - shape.minDistance});
  const float cx = std::clamp(f.x, x.lo + kx * z, x.hi - kx * z);
  float ylo = y.lo + ky * z, yhi = y.hi - ky * z;

  // The level's box reaches the screen's top edge while y <= top, its bottom edge while y >= bottom.
  float top = -std::numeric_limits<float>::infinity(), bottom = std::numeric_limits<float>::infinity();
  for (const Vector3& p : levelCorners) {
    top = std::max(top, p.y - tanV * (p.z - z));
    bottom = std::min(bottom, p.y + tanV * (p.z - z));
  }
  if (bottom <= top) {
    ylo = std::clamp(bottom, ylo, yhi);
    yhi = std::clamp(top, ylo, yhi);
  } else {  // the level is shorter than the screen: keep it in the middle
    ylo = yhi = std::clamp((bottom + top) / 2, ylo, yhi);
  }
  const float cy = std::clamp(f.y, ylo, yhi);
  return shape.rotation * Vector3{cx, cy, z};
}

}  // namespace bistro::motion
