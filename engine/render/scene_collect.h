// What one camera draws of the world this frame, as plain arrays the GPU
// passes upload: mesh instances by shape, see-through ones far to near, and
// the blob shadows. No GL here, so tests and benchmarks can look at it.
//
// Blob shadows: every visible caster gets a soft dark disc the size of its
// footprint, straight below it, on the highest shadow receiver whose top is
// under the caster's bottom and whose footprint holds its centre (else on the
// ground, y = 0). The disc fades and widens with the height of the gap.
//
// Characters are posed first (character_pose.h: walking, holding, blend
// shapes). Particles of enabled ParticleSystems fade out over the last part
// of their life.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/character_pose.h"
#include "engine/render/light.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"

namespace bistro {
class Camera;
class World;
}  // namespace bistro

namespace bistro::render {

inline constexpr int kPrimitiveCount = 6;
// Instance lists by shape and detail: shape + kPrimitiveCount * detail (see primitive_mesh.h).
inline constexpr int kShapeListCount = kPrimitiveCount * 2;
// Round shapes smaller than this on the screen (diameter, pixels) use the coarse mesh.
inline constexpr float kCoarseBelowPixels = 48;

// One instance, laid out as the mesh shader's per-instance attributes.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 color;
  glm::vec4 patternColor;
  glm::vec4 params;  // roughness, rim, pattern, world units per pattern cell
  glm::vec4 shape;   // world size of the unit shape's axes (x, y, z), bevel in world units
};

struct TransparentInstance {
  int shape;  // list index: shape + kPrimitiveCount * detail
  float viewDepth;
  MeshInstance instance;
};

struct ShadowBlob {
  glm::vec3 center;  // on the receiving surface
  glm::vec2 radius;  // along x and z
  float alpha;
};

// A particle as a camera-facing soft disc.
struct ParticleQuad {
  glm::vec3 center;
  float size;
  glm::vec4 color;
};

struct SceneDrawList {
  std::array<std::vector<MeshInstance>, kShapeListCount> opaque;  // near to far, so hidden pixels are not shaded
  std::array<std::vector<MeshInstance>, kShapeListCount> mirrored;  // negative scale: triangles wind the other way
  std::vector<TransparentInstance> transparent;  // far to near
  std::vector<ShadowBlob> shadows;
  std::vector<ParticleQuad> particles;  // far to near
  int drawn = 0;
  int culled = 0;
  void Clear();
};

struct SceneView {
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  Vector3 position;
  Vector3 forward;
  bool orthographic = false;
  float pixelsPerUnit = 500;  // screen pixels per world unit at distance 1 (perspective) or anywhere (orthographic)
};
SceneView MakeSceneView(const Camera& camera, int width, int height);

class SceneCollector {
 public:
  explicit SceneCollector(const MaterialLibrary& materials) : materials_(materials) {}
  void Collect(World& world, const Camera& camera, const SceneView& view, const LightSetup& light,
               SceneDrawList& out);
  // Drops what it keeps of the shapes (their materials): for a material library loaded anew.
  void Forget() { placed_.clear(); }

 private:
  struct Item {
    const MeshRenderer* renderer;
    Vector3 min, max;
  };
  // What a shape's place, size and material make of it; kept per renderer while they stay the same.
  struct Placed {
    uint64_t serial = 0;  // the live shape's (SceneComponents::LiveShape), 0: nothing kept
    uint64_t worldVersion = 0;
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vector3 center{0}, size{0};
    std::string materialName;
    const Material* material = nullptr;  // found when first drawn
    Matrix4x4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    float det = 0;
    Vector3 axes{0}, min{0}, max{0};
  };
  static void Place(const MeshRenderer& r, const Matrix4x4& model, Placed& out);
  const Material& Resolve(const MeshRenderer& r);
  void CollectParticles(World& world, const Camera& camera, const SceneView& view, SceneDrawList& out);
  void Shadows(const std::vector<Item>& casters, const std::vector<Item>& receivers, const LightSetup& light,
               SceneDrawList& out) const;

  const MaterialLibrary& materials_;
  Material plain_;
  std::set<std::string> warned_;  // unknown material names, reported once
  std::vector<Item> items_, casters_, receivers_;
  // Per shape list: (view depth, index into opaqueAll_), sorted; the instances move once.
  std::array<std::vector<std::pair<float, uint32_t>>, kShapeListCount> byDepth_;
  std::vector<MeshInstance> opaqueAll_;
  std::vector<std::pair<float, uint32_t>> transparentOrder_;
  std::vector<TransparentInstance> transparentAll_;
  std::vector<Placed> placed_;  // by index in the scene's live shapes
  Placed posed_;                // a posed character's shape, worked out each frame
  CharacterPoser poser_;
  PoseMap poses_;  // extra world transforms of posed characters' renderers
};

}  // namespace bistro::render
