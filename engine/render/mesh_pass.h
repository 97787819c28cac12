// Draws a SceneDrawList into the bound frame: lit instanced shapes, the blob
// shadows (merged per pixel, so overlapping blobs never double up), then the
// see-through shapes far to near, then the particles as soft camera-facing discs.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/scene_collect.h"

namespace bistro::render {

struct MeshPassStats {
  int drawCalls = 0;
  int instances = 0;
};

class MeshPass {
 public:
  MeshPass();
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool Init(std::string& error);
  void Release();
  void Draw(const SceneDrawList& list, const SceneView& view, const LightSetup& light, MeshPassStats& stats);

 private:
  struct GpuMesh {
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
  };
  void DrawInstances(int mesh, const MeshInstance* instances, int count, MeshPassStats& stats);
  void DrawShadows(const SceneDrawList& list, const SceneView& view, const LightSetup& light, MeshPassStats& stats);
  void DrawParticles(const SceneDrawList& list, const SceneView& view, MeshPassStats& stats);

  std::array<GpuMesh, kShapeListCount> meshes_{};
  unsigned instanceBuffer_ = 0;
  unsigned blobVao_ = 0, blobQuad_ = 0, blobBuffer_ = 0;
  unsigned fullscreenVao_ = 0;
  unsigned particleVao_ = 0, particleBuffer_ = 0;
  struct Programs;
  std::unique_ptr<Programs> programs_;
};

}  // namespace bistro::render
