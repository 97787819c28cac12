// The baked mesh behind NavMesh: a Detour tile cache holding each tile's
// rasterized layers, the Detour mesh built from it, and a query over it.
// Carved obstacles are tile cache boxes; a change rebuilds the tiles it touches.
// Internal to engine/nav; only Detour's class names appear here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/nav/nav_build_settings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;

namespace bistro {

struct NavGeometry;

class NavMeshData {
 public:
  NavMeshData();
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  enum class Result { Built, NoFloor, Failed };
  // NoFloor when nothing is left to walk on; Failed with `error` saying why.
  Result Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings, std::string& error);

  dtNavMesh* mesh() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  int polygonCount() const;

  // The nearest mesh point within the box `point` +- halfExtents; false when none.
  bool Nearest(const Vector3& point, const Vector3& halfExtents, Vector3& onMesh, uint32_t* poly = nullptr) const;

  // A carved box; 0 when the tile cache cannot take it now (try again later).
  uint32_t AddBox(const Vector3& center, const Vector3& halfExtents, float yawDegrees);
  void RemoveBox(uint32_t ref);
  // Rebuilds the tiles that queued obstacle changes touch; true when any was rebuilt.
  bool ApplyBoxes();

 private:
  struct Helpers;
  NavMeshBuildSettings settings_;
  std::unique_ptr<Helpers> helpers_;  // allocator, layer codec and polygon flags the tile cache calls
  dtTileCache* tileCache_ = nullptr;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  bool boxesChanged_ = false;
};

}  // namespace bistro
