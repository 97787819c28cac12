// Camera: a point of view the renderer draws from.
//
// Perspective (vertical `fieldOfView` in degrees) or orthographic
// (`orthographicSize` is half the view height in world units). The camera
// looks along its object's forward (+z), y up. Cameras draw in ascending
// `depth`; one with a `targetTexture` name draws into that render texture,
// which a UI RawImage of the same name shows, instead of the screen.
//
// Screen points are in pixels with the origin at the bottom left, y up; z is
// the distance in front of the camera in world units.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class World;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<CameraClearFlags, const char*>>& Table();
};

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
  BISTRO_COMPONENT(Camera)
 public:
  bool orthographic = false;
  float fieldOfView = 60;        // degrees, vertical
  float orthographicSize = 5;    // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.98f, 0.93f, 0.86f, 1};
  float depth = 0;               // lower draws first
  int cullingMask = -1;          // bit per object layer; -1 draws every layer
  std::string targetTexture;     // empty: the screen
  int targetWidth = 512;         // size of the render texture, pixels
  int targetHeight = 512;

  template <class V>
  void Fields(V& v) {
    v("orthographic", orthographic);
    v("fieldOfView", fieldOfView);
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("cullingMask", cullingMask);
    v("targetTexture", targetTexture);
    v("targetWidth", targetWidth);
    v("targetHeight", targetHeight);
  }

  // World to view space (+z in front of the camera; the object's scale is ignored).
  Matrix4x4 WorldToCameraMatrix() const;
  // View space to clip space for a target of this width / height.
  Matrix4x4 ProjectionMatrix(float aspect) const;
  bool DrawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask & (1 << layer)) != 0; }

  Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen, const Vector2& screenSize) const;
  Ray ScreenPointToRay(const Vector2& screen, const Vector2& screenSize) const;

  // The camera the game means by "the camera": an enabled, active one tagged
  // "MainCamera" that draws to the screen, else the screen camera of lowest depth.
  static Camera* Main(const World& world);
  // The same among `cameras` (active ones, in the world's order).
  static Camera* MainAmong(const std::vector<Camera*>& cameras);
};

// A camera's WorldToScreenPoint with its matrices worked out once: for projecting many
// points of one frame (the UI's world-space corners) while the camera stays put.
class ScreenProjection {
 public:
  ScreenProjection(const Camera& camera, const Vector2& screenSize);
  // Screen pixels (bottom-left origin) and, in z, the depth in front of the camera.
  Vector3 operator()(const Vector3& world) const;
  const Matrix4x4& view() const { return view_; }
  const Matrix4x4& projection() const { return projection_; }
  const Vector2& size() const { return size_; }

 private:
  Matrix4x4 view_, projection_;
  Vector2 size_;
};

}  // namespace bistro
