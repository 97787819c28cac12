// The baked mesh behind NavMesh: a Detour tile cache holding each tile's
// rasterized layers, the Detour mesh built from it, and a query over it.
// Carved obstacles are tile cache boxes; a change rebuilds the tiles it touches.
// Tiles can also be rasterized again from new solids (something appeared or
// disappeared), on the grid the bake laid out.
// Internal to engine/nav; only Detour's class names appear here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

  struct TileCoord {
    int x, y;
    bool operator==(const TileCoord&) const = default;
    auto operator<=>(const TileCoord&) const = default;
  };
  // Appends the tiles whose rasterized area (border included) meets the x/z box [min, max].
  void TilesTouching(const Vector3& min, const Vector3& max, std::vector<TileCoord>& tiles) const;
  // The box a tile rasterizes, border included.
  void TileArea(int tx, int ty, Vector3& min, Vector3& max) const;
  // Rasterizes the tiles again from `geometry` (everything that stands in their areas now),
  // replacing their layers and polygons. Boxes carved before are not in the new tiles: cut
  // them again. False, with `error`, when a tile could not be rebuilt (it keeps what it had).
  bool RebuildTiles(const std::vector<TileCoord>& tiles, const NavGeometry& geometry, std::string& error);

 private:
  // Layer buffers made by dtBuildTileCacheLayer until the tile cache owns them.
  struct TileLayers {
    std::vector<std::pair<unsigned char*, int>> items;
    TileLayers() = default;
    TileLayers(const TileLayers&) = delete;
    TileLayers& operator=(const TileLayers&) = delete;
    ~TileLayers();
  };
  bool RasterizeTile(const NavGeometry& geometry, const std::vector<float>& triBox, int tx, int ty,
                     TileLayers& out, std::string& error) const;

  struct Helpers;
  NavMeshBuildSettings settings_;
  std::unique_ptr<Helpers> helpers_;  // allocator, layer codec and polygon flags the tile cache calls
  dtTileCache* tileCache_ = nullptr;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  bool boxesChanged_ = false;
};

}  // namespace bistro
