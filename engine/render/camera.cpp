/*
 * Builds a camera's view and projection matrices and uses them to carry points between world space
 * and pixels. The way to the screen goes through ScreenProjection, and the way back inverts the
 * same matrices into a ray that ScreenToWorldPoint then follows to the wanted depth. Choosing the
 * main camera is separate and uses no matrices.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"

namespace bistro {

const std::vector<std::pair<CameraClearFlags, const char*>>& EnumNames<CameraClearFlags>::Table() {
  static const std::vector<std::pair<CameraClearFlags, const char*>> table = {
      {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Depth, "Depth"},
      {CameraClearFlags::Nothing, "Nothing"}};
  return table;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = transform();
  Matrix4x4 cameraToWorld = glm::translate(Matrix4x4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  // Written as a negation so that NaN also falls back to 1. The planes below are kept apart to
  // avoid dividing by a zero depth range: near 0.3 with far 0.1 gives a far plane of 0.301.
  if (!(aspect > 0)) aspect = 1;
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  if (orthographic) {
    float h = std::max(orthographicSize, 1e-4f);
    float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
  }
  float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(fov * math::kDeg2Rad, aspect, nearPlane, farPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const {
  return ScreenProjection(*this, screenSize)(world);
}

ScreenProjection::ScreenProjection(const Camera& camera, const Vector2& screenSize)
    : view_(camera.WorldToCameraMatrix()),
      projection_(camera.ProjectionMatrix(screenSize.y > 0 ? screenSize.x / screenSize.y : 1)),
      size_(screenSize) {}

Vector3 ScreenProjection::operator()(const Vector3& world) const {
  Vector4 view = view_ * Vector4(world, 1);
  Vector4 clip = projection_ * view;
  // In perspective w equals the view depth, so a point level with the eye would divide by zero.
  // Points behind the camera still get pixels, mirrored, and only a negative z tells them apart.
  float w = clip.w != 0 ? clip.w : 1e-6f;
  Vector2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x * 0.5f + 0.5f) * size_.x, (ndc.y * 0.5f + 0.5f) * size_.y, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, const Vector2& screenSize) const {
  Ray ray = ScreenPointToRay(Vector2(screen), screenSize);
  // The ray of a perspective camera starts at the eye; z counts along the camera's forward.
  Vector3 forward = transform().forward();
  float along = math::Dot(ray.direction, forward);
  // An orthographic ray starts on the near plane, so that distance is already covered: z 10 with
  // near 0.3 moves 9.7 forward.
  if (orthographic) return ray.origin + forward * (screen.z - nearClipPlane);
  // A slanted ray gains less depth per unit: at 60 degrees off forward, `along` is 0.5 and z 10
  // takes 20 units.
  return ray.origin + ray.direction * (along > 1e-6f ? screen.z / along : 0.0f);
}

Ray Camera::ScreenPointToRay(const Vector2& screen, const Vector2& screenSize) const {
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
  Vector2 ndc(screenSize.x > 0 ? screen.x / screenSize.x * 2 - 1 : 0, screenSize.y > 0 ? screen.y / screenSize.y * 2 - 1 : 0);
  Matrix4x4 inv = glm::inverse(ProjectionMatrix(aspect) * WorldToCameraMatrix());
  // Depth runs from -1 at the near plane to 1 at the far plane, matching the NO projections above.
  Vector4 a = inv * Vector4(ndc, -1, 1);
  Vector4 b = inv * Vector4(ndc, 1, 1);
  Vector3 nearPoint = Vector3(a) / a.w;
  Vector3 farPoint = Vector3(b) / b.w;
  Ray ray;
  ray.origin = orthographic ? nearPoint : transform().position();
  ray.direction = math::Normalized(farPoint - nearPoint);
  return ray;
}

Camera* Camera::Main(const World& world) { return MainAmong(world.FindObjectsOfType<Camera>()); }

Camera* Camera::MainAmong(const std::vector<Camera*>& cameras) {
  Camera* best = nullptr;
  for (Camera* c : cameras) {
    if (!c->enabled() || !c->targetTexture.empty()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // Strictly less, so the earlier camera wins a tie in depth. The result is null when no camera
    // qualifies.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Camera)
