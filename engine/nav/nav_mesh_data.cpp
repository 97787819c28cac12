// Baking, tile by tile:
//   1. rasterize the collider triangles that overlap the tile (plus a border of
//      one agent radius and a few cells) into a Recast heightfield;
//   2. drop spans the agent cannot stand on (ledges, low ceilings), erode the
//      walkable area by the agent radius;
//   3. split it into 2.5D layers and store each as a tile cache layer;
//   4. the tile cache turns layers (minus carved boxes) into Detour polygons.
// The layers are kept, so an obstacle change redoes step 4 for a few tiles only.
#include "engine/nav/nav_mesh_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "engine/nav/nav_geometry.h"

namespace bistro {

namespace {

// The default query filter passes over polygons without any flag, so each one needs at least this
// bit.
constexpr unsigned short kWalkFlag = 1;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMaxObstacles = 1024;
// Size of the query's node pool. A path search that uses it up ends with the best partial path
// found so far.
constexpr int kQueryNodes = 2048;

// Layers are small and live in memory only: stored as they are.
struct RawLayerCodec final : dtTileCacheCompressor {
  // The bytes are copied unchanged, so the largest stored size is the input size.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressed, int* compressedSize) override {
    if (bufferSize > maxCompressed) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every polygon the tile cache makes is floor: one area, walkable for every agent.
struct FloorPolygons final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      polyAreas[i] = 0;
      polyFlags[i] = kWalkFlag;
    }
  }
};

// Layer buffers made by dtBuildTileCacheLayer until the tile cache owns them.
struct LayerBuffers {
  // Build sets an entry to null once the tile cache has taken it, so an early return frees just
  // the buffers still held here.
  std::vector<std::pair<unsigned char*, int>> items;
  ~LayerBuffers() {
    for (auto& [data, size] : items) dtFree(data);
  }
};

// Recast's working buffers for one tile. They are freed at the end of each pass of the tile loop,
// also on an error return, and the free calls accept null when an allocation failed.
struct RecastTile {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* open = rcAllocCompactHeightfield();
  rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
  ~RecastTile() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(open);
    rcFreeHeightfieldLayerSet(layers);
  }
};

// Smallest power of two not below v: 5 gives 8, and 8 stays 8.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Bits needed to index pow2 items: 128 gives 7.
int Log2(int pow2) {
  int b = 0;
  while ((1 << b) < pow2) ++b;
  return b;
}

}  // namespace

// The tile cache keeps pointers to the allocator, codec and polygon callback, so these must live
// as long as it does.
struct NavMeshData::Helpers {
  dtTileCacheAlloc alloc;
  RawLayerCodec codec;
  FloorPolygons floor;
  dtQueryFilter filter;
};

NavMeshData::NavMeshData() : helpers_(std::make_unique<Helpers>()) {}

// The free calls accept null, so this also cleans up after a Build that stopped halfway. The query
// goes before the mesh it points to.
NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(tileCache_);
  dtFreeNavMesh(mesh_);
}

// Call this once per object: the Detour objects are allocated without releasing earlier ones.
// After NoFloor or Failed the object may be partly filled and is only fit to be destroyed. NoFloor
// leaves the error text untouched.
NavMeshData::Result NavMeshData::Build(const NavGeometry& geometry, const NavMeshBuildSettings& s, std::string& error) {
  settings_ = s;
  const int nverts = static_cast<int>(geometry.verts.size() / 3);
  if (geometry.triangleCount() == 0) {
    return Result::NoFloor;
  }
  // The comparisons are negated so that a NaN setting is refused too, since every comparison with
  // NaN is false.
  if (!(s.cellSize >= 0.01f) || !(s.cellHeight >= 0.01f) || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
      !(s.maxClimb >= 0) || !(s.maxSlope > 0 && s.maxSlope < 90) || s.tileSize < 8 || s.tileSize > 250) {
    error = "the bake settings are out of range (cell size and height at least 0.01, slope in (0, 90), "
            "tile size 8 to 250, radius, height and climb not negative)";
    return Result::Failed;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Recast wants whole cells, and each rounding goes to the cautious side: height and radius up,
  // climb down. With 0.25 m cell height, a 2 m agent needs 8 cells and a 0.4 m climb becomes 1
  // cell. Recast needs a height of at least 3 cells.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // Erosion needs to see walls just across the tile's edge, or neighbouring tiles would disagree
  // at the seam. A 0.5 m radius on 0.2 m cells is 3 cells, so the border is 6 and a 48-cell tile
  // is rasterized 60 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;

  float bmin[3], bmax[3];
  rcCalcBounds(geometry.verts.data(), nverts, bmin, bmax);
  const float spanX = bmax[0] - bmin[0], spanZ = bmax[2] - bmin[2];
  if (!std::isfinite(spanX) || !std::isfinite(spanZ) || !std::isfinite(bmax[1] - bmin[1])) {
    error = "the colliders' coordinates are not finite";
    return Result::Failed;
  }
  if (spanX > s.maxLevelSize || spanZ > s.maxLevelSize) {
    error = "the nav-static colliders span " + std::to_string(static_cast<int>(spanX)) + " x " +
            std::to_string(static_cast<int>(spanZ)) + " m, more than the " +
            std::to_string(static_cast<int>(s.maxLevelSize)) + " m a level may span";
    return Result::Failed;
  }
  // Align the height grid on the floor, so agents stand on it rather than up to a cell above.
  if (geometry.floorY >= bmin[1] && geometry.floorY <= bmax[1]) {
    // Span tops round up to whole cells. With the lowest point at -0.3, the floor at 0 and 0.2 m
    // cells, cellsBelow is 3 and the grid starts at -0.598; the floor is then 2.99 cells up and
    // rounds to 3, which is 0.002 m. Without the hundredth of a cell, float error could push it up
    // a whole cell. The extra cell keeps the new start below the lowest collider.
    const float cellsBelow = std::ceil((geometry.floorY - bmin[1]) / cfg.ch) + 1;
    bmin[1] = geometry.floorY - cellsBelow * cfg.ch + 0.01f * cfg.ch;
  }
  bmax[1] += cfg.ch * 2;
  // The extra cell covers geometry that lies exactly on the far edge. A 20 m span with 0.25 m
  // cells gives 81 cells, which takes 2 tiles of 48.
  const int gridW = static_cast<int>(std::ceil(spanX / cfg.cs)) + 1;
  const int gridH = static_cast<int>(std::ceil(spanZ / cfg.cs)) + 1;
  const int tilesW = (gridW + cfg.tileSize - 1) / cfg.tileSize;
  const int tilesH = (gridH + cfg.tileSize - 1) / cfg.tileSize;
  const float tileWorld = cfg.tileSize * cfg.cs;

  // Triangle bounds, so each tile rasterizes only what overlaps it.
  const int ntris = geometry.triangleCount();
  // Four floats per triangle: min x, max x, min z, max z. Height is left out because a tile spans
  // the full height of the level.
  std::vector<float> triBox(static_cast<size_t>(ntris) * 4);
  for (int t = 0; t < ntris; ++t) {
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &geometry.verts[3 * static_cast<size_t>(geometry.tris[3 * t + k])];
      x0 = std::min(x0, v[0]), x1 = std::max(x1, v[0]), z0 = std::min(z0, v[2]), z1 = std::max(z1, v[2]);
    }
    triBox[4 * t] = x0, triBox[4 * t + 1] = x1, triBox[4 * t + 2] = z0, triBox[4 * t + 3] = z1;
  }

  // False turns off Recast's logging and timing.
  rcContext ctx(false);
  LayerBuffers layers;
  std::vector<int> tileTris;
  std::vector<unsigned char> areas;
  for (int ty = 0; ty < tilesH; ++ty)
    for (int tx = 0; tx < tilesW; ++tx) {
      // The bounds include the border, so a triangle near a seam is rasterized into both tiles.
      float tmin[3] = {bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs, bmin[1],
                       bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs};
      float tmax[3] = {bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs, bmax[1],
                       bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs};
      tileTris.clear();
      for (int t = 0; t < ntris; ++t)
        if (triBox[4 * t] <= tmax[0] && triBox[4 * t + 1] >= tmin[0] && triBox[4 * t + 2] <= tmax[2] &&
            triBox[4 * t + 3] >= tmin[2])
          tileTris.insert(tileTris.end(), &geometry.tris[3 * t], &geometry.tris[3 * t] + 3);
      if (tileTris.empty()) continue;
      const int n = static_cast<int>(tileTris.size() / 3);

      RecastTile tile;
      if (!tile.solid || !tile.open || !tile.layers ||
          !rcCreateHeightfield(&ctx, *tile.solid, cfg.width, cfg.height, tmin, tmax, cfg.cs, cfg.ch)) {
        error = "out of memory for a tile's heightfield";
        return Result::Failed;
      }
      // Zero means not walkable, and the next call only marks triangles that face up within the
      // slope limit. The rest keep the zero but are still rasterized, which is how walls block.
      areas.assign(static_cast<size_t>(n), 0);
      rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nverts, tileTris.data(), n,
                              areas.data());
      if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), nverts, tileTris.data(), areas.data(), n, *tile.solid,
                                cfg.walkableClimb)) {
        error = "the colliders could not be rasterized";
        return Result::Failed;
      }
      // The order matters: this filter makes low steps above walkable ground walkable, while the
      // next two take walkability away. Run later, it could give back spans they had removed.
      rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *tile.solid);
      rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *tile.solid);
      rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *tile.solid);
      // Each step works on the result of the one before, and the chain stops at the first failure.
      // Eroding before the layers are built means the stored layers already keep the agent's
      // centre one radius away from walls.
      if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *tile.solid, *tile.open) ||
          !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *tile.open) ||
          !rcBuildHeightfieldLayers(&ctx, *tile.open, cfg.borderSize, cfg.walkableHeight, *tile.layers)) {
        error = "a tile's walkable layers could not be built";
        return Result::Failed;
      }
      // Floors above one another become separate layers with the same tile coordinates, told apart
      // by tlayer.
      for (int i = 0; i < tile.layers->nlayers; ++i) {
        const rcHeightfieldLayer& l = tile.layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        std::copy(l.bmin, l.bmin + 3, header.bmin);
        std::copy(l.bmax, l.bmax + 3, header.bmax);
        // Layers leave out the border, so they are at most tileSize cells wide; the limit of 250
        // lets the sizes fit in a byte.
        header.width = static_cast<unsigned char>(l.width);
        header.height = static_cast<unsigned char>(l.height);
        header.minx = static_cast<unsigned char>(l.minx);
        header.maxx = static_cast<unsigned char>(l.maxx);
        header.miny = static_cast<unsigned char>(l.miny);
        header.maxy = static_cast<unsigned char>(l.maxy);
        header.hmin = static_cast<unsigned short>(l.hmin);
        header.hmax = static_cast<unsigned short>(l.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&helpers_->codec, &header, l.heights, l.areas, l.cons, &data, &size))) {
          error = "a tile layer could not be stored";
          return Result::Failed;
        }
        layers.items.emplace_back(data, size);
      }
    }
  // There were triangles, but no walkable layer survived the filters and the erosion.
  if (layers.items.empty()) {
    return Result::NoFloor;
  }

  // Tile slots are counted in layers, not grid squares: 100 layers give 128 slots and 7 bits.
  const int maxTiles = NextPow2(static_cast<int>(layers.items.size()) + 1);
  const int tileBits = Log2(maxTiles);
  // Tile and polygon numbers share 22 bits of a 32-bit reference, so 14 tile bits still leave 8
  // for polygons.
  if (tileBits > 14) {
    error = "the level needs " + std::to_string(layers.items.size()) + " tiles, more than a mesh holds";
    return Result::Failed;
  }
  dtTileCacheParams tcp{};
  // The tile cache and the mesh must share origin and tile size, or their tile coordinates would
  // name different places.
  std::copy(bmin, bmin + 3, tcp.orig);
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = cfg.tileSize;
  tcp.height = cfg.tileSize;
  // Unlike rcConfig, the tile cache takes these three in world units, not cells.
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.maxClimb;
  tcp.maxSimplificationError = kMaxSimplificationError;
  tcp.maxTiles = maxTiles;
  tcp.maxObstacles = kMaxObstacles;

  dtNavMeshParams nmp{};
  std::copy(bmin, bmin + 3, nmp.orig);
  nmp.tileWidth = tileWorld;
  nmp.tileHeight = tileWorld;
  nmp.maxTiles = maxTiles;
  // With 7 tile bits this is 1 << 15, or 32768 polygons per tile; at the limit of 14 it falls to
  // 256. The 10 bits left over are the least Detour accepts for its salt, which tells a reused
  // tile slot from its former content.
  nmp.maxPolys = 1 << std::min(16, 22 - tileBits);

  tileCache_ = dtAllocTileCache();
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (!tileCache_ || !mesh_ || !query_) {
    error = "out of memory for the mesh";
    return Result::Failed;
  }
  if (dtStatusFailed(tileCache_->init(&tcp, &helpers_->alloc, &helpers_->codec, &helpers_->floor))) {
    error = "the tile cache could not be set up";
    return Result::Failed;
  }
  if (dtStatusFailed(mesh_->init(&nmp))) {
    error = "the Detour mesh could not be set up";
    return Result::Failed;
  }
  for (auto& item : layers.items) {
    // Ownership moves only when the call succeeds; after a failure LayerBuffers still frees the
    // buffer.
    if (dtStatusFailed(tileCache_->addTile(item.first, item.second, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      error = "a tile layer could not be added";
      return Result::Failed;
    }
    item.first = nullptr;  // the tile cache frees it now
  }
  // Adding a layer only stores it; the polygons are made here. Squares without a layer succeed and
  // add nothing.
  for (int ty = 0; ty < tilesH; ++ty)
    for (int tx = 0; tx < tilesW; ++tx)
      if (dtStatusFailed(tileCache_->buildNavMeshTilesAt(tx, ty, mesh_))) {
        error = "the polygons of tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ") could not be built";
        return Result::Failed;
      }
  if (dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
    error = "the mesh query could not be set up";
    return Result::Failed;
  }
  // Layers can still yield no polygons, so the finished mesh is counted as well.
  if (polygonCount() == 0) {
    return Result::NoFloor;
  }
  return Result::Built;
}

int NavMeshData::polygonCount() const {
  if (!mesh_) return 0;
  // The const reference matters: Detour's public getTile by index is the const overload.
  const dtNavMesh& m = *mesh_;
  int n = 0;
  // Slots are allocated up front, and an unused one has no header.
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

bool NavMeshData::Nearest(const Vector3& point, const Vector3& halfExtents, Vector3& onMesh, uint32_t* poly) const {
  if (!query_) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  const float c[3] = {point.x, point.y, point.z};
  const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  // The search also succeeds when the box holds no polygon and then leaves ref at 0, so both are
  // tested. The outputs are written only on a hit.
  if (dtStatusFailed(query_->findNearestPoly(c, e, &helpers_->filter, &ref, nearest)) || !ref) return false;
  onMesh = {nearest[0], nearest[1], nearest[2]};
  if (poly) *poly = ref;
  return true;
}

// This only queues the box: a nonzero result means it was accepted, and the mesh changes when
// ApplyBoxes runs. A full obstacle pool returns 0 without a retry.
uint32_t NavMeshData::AddBox(const Vector3& center, const Vector3& halfExtents, float yawDegrees) {
  if (!tileCache_) return 0;
  const float c[3] = {center.x, center.y, center.z};
  const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtObstacleRef ref = 0;
  dtStatus st = tileCache_->addBoxObstacle(c, h, yawDegrees * math::kDeg2Rad, &ref);
  if (dtStatusFailed(st) && dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
    // ApplyBoxes returns at once unless the flag is set, and clears it when it runs, so it is set
    // again below.
    boxesChanged_ = true;  // the request queue is full: drain it and try once more
    ApplyBoxes();
    st = tileCache_->addBoxObstacle(c, h, yawDegrees * math::kDeg2Rad, &ref);
  }
  if (dtStatusFailed(st)) return 0;
  boxesChanged_ = true;
  return ref;
}

// Removal is queued as well and reaches the mesh with the next ApplyBoxes; a ref of 0 means there
// is no box.
void NavMeshData::RemoveBox(uint32_t ref) {
  if (!tileCache_ || !ref) return;
  // A full request queue is drained first: a box must never stay cut in by mistake.
  for (int tries = 0; tries < 4; ++tries) {
    if (!dtStatusFailed(tileCache_->removeObstacle(ref))) break;
    boxesChanged_ = true;
    ApplyBoxes();
  }
  boxesChanged_ = true;
}

// Detour rebuilds at most one tile per update call, so the loop repeats until it reports being up
// to date, with a cap on the number of calls. This can be slow when many boxes changed. The result
// tells whether queued changes were processed.
bool NavMeshData::ApplyBoxes() {
  if (!tileCache_ || !boxesChanged_) return false;
  boxesChanged_ = false;
  bool upToDate = false;
  for (int i = 0; i < 4096 && !upToDate; ++i)
    if (dtStatusFailed(tileCache_->update(0, mesh_, &upToDate))) break;
  return true;
}

}  // namespace bistro
