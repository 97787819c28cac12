/*
 * Turns the world into the arrays one camera draws. Collect poses the characters, then walks the
 * live shapes: each gets bounds and matrices from Place, is tested against the Frustum, and goes
 * into the opaque, mirrored or see-through list. Along the way it notes shadow casters and
 * receivers, which Shadows pairs up afterwards; CollectParticles comes last. The working arrays
 * are members reused by each call, so a collector can run only one Collect at a time, while
 * placed_ carries unchanged shapes over to later calls.
 */
#include "engine/render/scene_collect.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/scene_components.h"

namespace bistro::render {

namespace {

// The six clip planes of a view-projection matrix, facing inward: a point is inside a plane when
// x, y, z times its normal plus w is at least 0.
struct Frustum {
  std::array<Vector4, 6> planes;
  explicit Frustum(const Matrix4x4& m) {
    // glm indexes columns, so the transpose gives rows. Row 3 yields clip w and row 0 clip x; w +
    // x >= 0 is the left side and w - x >= 0 the right.
    Matrix4x4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  }
  // Tests only the box corner furthest along each plane's normal: if that is outside, the whole
  // box is. With plane (1, 0, 0, 1) and x from -3 to -2, the corner gives -2 + 1 = -1, so the box
  // is out. A box near a frustum corner may pass although it is not visible, which only costs a
  // draw.
  bool Touches(const Vector3& min, const Vector3& max) const {
    for (const Vector4& p : planes) {
      Vector3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
      if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
    }
    return true;
  }
};

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

void BoundsOf(const Matrix4x4& m, const Vector3& halfExtents, Vector3& min, Vector3& max) {
  const Vector3 c(m[3]);
  Vector3 e(0);
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vector3(m[axis])) * halfExtents[axis];
  min = c - e;
  max = c + e;
}

}  // namespace

void SceneDrawList::Clear() {
  for (auto& v : opaque) v.clear();
  for (auto& v : mirrored) v.clear();
  transparent.clear();
  shadows.clear();
  particles.clear();
  drawn = culled = 0;
}

SceneView MakeSceneView(const Camera& camera, int width, int height) {
  SceneView v;
  height = std::max(height, 1);
  v.view = camera.WorldToCameraMatrix();
  v.projection = camera.ProjectionMatrix(static_cast<float>(std::max(width, 1)) / height);
  v.viewProjection = v.projection * v.view;
  v.position = camera.transform().position();
  v.forward = camera.transform().forward();
  v.orthographic = camera.orthographic;
  // Clip space is 2 high, so half the height times the projection's y scale: at 1080 pixels and a
  // scale of 2, 1080 pixels per unit.
  v.pixelsPerUnit = 0.5f * height * v.projection[1][1];
  return v;
}

// Collect keeps the address of the result, which lies in the library or in plain_. An unknown name
// warns on its first insert into warned_ only.
const Material& SceneCollector::Resolve(const MeshRenderer& r) {
  if (r.material.empty()) return plain_;
  if (const Material* m = materials_.Find(r.material)) return *m;
  if (warned_.insert(r.material).second)
    Log::Warn(r.gameObject().Path() + ": MeshRenderer.material \"" + r.material +
              "\" is not in data/materials.json; drawing its plain colour");
  return plain_;
}

void SceneCollector::Place(const MeshRenderer& r, const Matrix4x4& model, Placed& out) {
  out.model = model;
  BoundsOf(model, UnitHalfExtents(r.mesh), out.min, out.max);
  const glm::mat3 linear(model);
  out.det = glm::determinant(linear);
  // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
  // gives (0.5, 1, 1). A flattened shape has no inverse; the matrix is left as it was, and Collect
  // skips such shapes by the same test.
  if (std::isfinite(out.det) && std::abs(out.det) >= 1e-12f) out.normalMatrix = glm::transpose(glm::inverse(linear));
  out.axes = Vector3(glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2]));
}

void SceneCollector::Collect(World& world, const Camera& camera, const SceneView& view,
                             const LightSetup& light, SceneDrawList& out) {
  out.Clear();
  items_.clear();
  casters_.clear();
  receivers_.clear();
  const Frustum frustum(view.viewProjection);
  for (auto& v : byDepth_) v.clear();
  opaqueAll_.clear();
  transparentAll_.clear();
  transparentOrder_.clear();
  poser_.Pose(world, poses_);
  // The live shapes are enabled on active objects already: a renderer, its object and its
  // transform are each looked at only when they must be (each look is a trip to memory).
  const std::vector<SceneComponents::LiveShape>& shapes = SceneComponents::Of(world).liveShapes();
  const bool everyLayer = camera.cullingMask == -1;
  // Entries go by position in the live list, where a removal moves the last shape into the gap.
  // The serial check below notices that and works the entry out again; new entries have serial 0,
  // which no live shape has.
  placed_.resize(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    MeshRenderer* r = shapes[i].renderer;
    if (!everyLayer && !camera.DrawsLayer(r->gameObject().layer)) continue;
    Placed* p = &placed_[i];
    auto pose = poses_.empty() ? poses_.end() : poses_.find(r);
    if (pose != poses_.end()) {
      // A pose moves the shape without changing its transform's version, so nothing is kept for
      // it. All posed shapes share this one entry, so the material must be reset or the previous
      // shape's would be used.
      p = &posed_;
      p->material = nullptr;
      Place(*r, pose->second * r->ShapeToWorldMatrix(), *p);
    } else {
      const uint64_t version = r->transform().worldVersion();
      // Everything Place and Resolve read from the renderer must be compared here; an input left
      // out would leave the shape drawn with old values.
      if (p->serial != shapes[i].serial || p->worldVersion != version || p->mesh != r->mesh || p->center != r->center ||
          p->size != r->size || p->materialName != r->material) {
        p->serial = shapes[i].serial;
        p->worldVersion = version;
        p->mesh = r->mesh;
        p->center = r->center;
        p->size = r->size;
        p->materialName = r->material;
        p->material = nullptr;
        Place(*r, r->ShapeToWorldMatrix(), *p);
      }
    }
    Item item{r, p->min, p->max};
    // Before the view test, so that a floor outside the view still catches the shadow of a visible
    // caster.
    if (r->receiveShadow) receivers_.push_back(item);
    if (!frustum.Touches(item.min, item.max)) {
      ++out.culled;
      continue;
    }
    // Looked up only once the shape is in view, so culled shapes cost no search and give no
    // warning.
    if (!p->material) p->material = &Resolve(*r);
    const Material& m = *p->material;
    Color c{m.color.r * r->color.r, m.color.g * r->color.g, m.color.b * r->color.b, m.color.a * r->color.a};
    // Shapes skipped from here on count as neither drawn nor culled, and cast no shadow.
    if (c.a <= 0.001f) continue;
    const float det = p->det;
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;  // flattened to nothing
    MeshInstance inst;
    inst.model = p->model;
    inst.normalMatrix = p->normalMatrix;
    inst.color = ToVec(c);
    inst.patternColor = ToVec(m.patternColor);
    inst.params = {std::clamp(m.roughness, 0.0f, 1.0f), std::max(m.rim, 0.0f), static_cast<float>(m.pattern),
                   m.patternScale};
    const Vector3 axes = p->axes;
    // Capped at 0.3 of the shortest side, so the bevels of opposite edges cannot meet: a side of
    // 0.1 allows at most 0.03.
    float bevel = 0;
    if (r->mesh == PrimitiveMesh::Box)
      bevel = std::min(std::max(m.bevel, 0.0f), 0.3f * std::min({axes.x, axes.y, axes.z}));
    inst.shape = {axes, bevel};
    ++out.drawn;
    const Vector3 centre = (item.min + item.max) * 0.5f;
    // Distance along the view direction, not straight to the eye; negative behind the camera.
    const float depth = math::Dot(centre - view.position, view.forward);
    int index = std::clamp(static_cast<int>(r->mesh), 0, kPrimitiveCount - 1);
    if (r->mesh != PrimitiveMesh::Box && r->mesh != PrimitiveMesh::Plane) {
      // The diagonal of the bounds, so a ball of diameter 1 counts as 1.73. At 1000 pixels per
      // unit and depth 40 that is 43 pixels, below 48, so shape 2 would go to list 8. The floor
      // under depth keeps shapes around the eye on the fine mesh.
      float diameter = math::Distance(item.min, item.max) * view.pixelsPerUnit;
      if (!view.orthographic) diameter /= std::max(depth, 1e-3f);
      if (diameter < kCoarseBelowPixels) index += kPrimitiveCount;
    }
    // Tested before mirroring, so a mirrored see-through shape is sorted with the other
    // see-through ones.
    if (c.a < 0.999f) {
      transparentOrder_.push_back({depth, static_cast<uint32_t>(transparentAll_.size())});
      transparentAll_.push_back({index, depth, inst});
    } else if (det < 0) {
      out.mirrored[index].push_back(inst);
    } else {
      byDepth_[index].push_back({depth, static_cast<uint32_t>(opaqueAll_.size())});
      opaqueAll_.push_back(inst);
    }
    if (r->castShadow) casters_.push_back(item);
  }
  for (int i = 0; i < kShapeListCount; ++i) {
    auto& v = byDepth_[i];
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.opaque[i].reserve(v.size());
    for (const auto& [depth, at] : v) out.opaque[i].push_back(opaqueAll_[at]);
  }
  // One order across all shapes, since blending needs what lies behind to be drawn first.
  std::sort(transparentOrder_.begin(), transparentOrder_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  out.transparent.reserve(transparentOrder_.size());
  for (const auto& [depth, at] : transparentOrder_) out.transparent.push_back(transparentAll_[at]);
  Shadows(casters_, receivers_, light, out);
  CollectParticles(world, camera, view, out);
}

void SceneCollector::CollectParticles(World& world, const Camera& camera, const SceneView& view,
                                      SceneDrawList& out) {
  // The list can hold nulls where systems have left.
  for (ParticleSystem* ps : SceneComponents::Of(world).particleSystems().items()) {
    if (!ps || !SceneComponents::Live(*ps) || !camera.DrawsLayer(ps->gameObject().layer)) continue;
    for (const Particle& p : ps->particles()) {
      float age = std::clamp(p.normalizedAge(), 0.0f, 1.0f);
      // Full until 0.6 of the life, then down to 0 at its end: age 0.8 gives 0.5.
      float fade = 1 - std::clamp((age - 0.6f) / 0.4f, 0.0f, 1.0f);
      float alpha = p.color.a * fade;
      if (alpha <= 0.004f || p.size <= 0) continue;
      out.particles.push_back({p.position, p.size * (1 - 0.3f * age), {p.color.r, p.color.g, p.color.b, alpha}});
    }
  }
  if (out.particles.size() > 1) {
    const Vector3 eye = view.position, fwd = view.forward;
    std::sort(out.particles.begin(), out.particles.end(), [&](const ParticleQuad& a, const ParticleQuad& b) {
      return math::Dot(a.center - eye, fwd) > math::Dot(b.center - eye, fwd);
    });
  }
}

void SceneCollector::Shadows(const std::vector<Item>& casters, const std::vector<Item>& receivers,
                             const LightSetup& light, SceneDrawList& out) const {
  const float strength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  if (strength <= 0) return;
  Vector2 lightShift(light.direction.x, light.direction.z);
  // Sideways throw per unit of height. A direction of (0.6, -0.8, 0) gives 0.75 along x; the 0.3
  // floor keeps a low sun from throwing shadows far away.
  lightShift /= std::max(-light.direction.y, 0.3f);
  for (const Item& c : casters) {
    Vector3 centre = (c.min + c.max) * 0.5f;
    float bottom = c.min.y;
    float ground = 0;
    bool found = false;
    for (const Item& r : receivers) {
      if (r.renderer == c.renderer) continue;
      if (centre.x < r.min.x || centre.x > r.max.x || centre.z < r.min.z || centre.z > r.max.z) continue;
      // The 0.02 lets a caster sunk slightly into its floor still land on it.
      if (r.max.y > bottom + 0.02f) continue;
      if (!found || r.max.y > ground) ground = r.max.y;
      found = true;
    }
    if (!found && bottom < -0.02f) continue;  // below the ground with nothing under it
    float gap = std::max(bottom - ground, 0.0f);
    Vector2 radius((c.max.x - c.min.x) * 0.5f, (c.max.z - c.min.z) * 0.5f);
    float footprint = std::max({radius.x, radius.y, 0.05f});
    // The narrow side is at least 0.35 of the wide one, so thin things get no sliver. Radius (1,
    // 0.1) with a gap of 1 becomes (1, 0.35) * 1.62 = (1.62, 0.567).
    radius = glm::max(radius, Vector2(footprint * 0.35f)) * (1.5f + 0.12f * gap);
    // Wider things keep their shadow to a greater height: a footprint of 0.5 fades out over 3.5
    // units, so a gap of 1.75 gives half.
    float fade = std::clamp(1.0f - gap / (2.5f + 2 * footprint), 0.0f, 1.0f);
    if (fade <= 0.02f) continue;
    // A little toward where the sun throws it, more for tall or raised things.
    Vector2 shift = lightShift * std::min(0.08f * (c.max.y - c.min.y) + 0.3f * gap, 1.0f);
    // Lifted by 0.004 so the disc does not flicker against the surface it lies on.
    out.shadows.push_back({{centre.x + shift.x, ground + 0.004f, centre.z + shift.y}, radius, strength * fade});
  }
}

}  // namespace bistro::render
