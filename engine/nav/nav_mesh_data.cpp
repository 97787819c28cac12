// Baking, tile by tile:
//   1. rasterize the collider triangles that overlap the tile (plus a border of
//      one agent radius and a few cells) into a Recast heightfield;
//   2. drop spans the agent cannot stand on (ledges, low ceilings), erode the
//      walkable area by the agent radius;
//   3. split it into 2.5D layers and store each as a tile cache layer;
//   4. the tile cache turns layers (minus carved boxes) into Detour polygons.
// The layers are kept, so an obstacle change redoes step 4 for a few tiles only.
// A collider that appears or disappears redoes steps 1-4 for the tiles it
// touches, on the grid laid out at the bake.
#include "engine/nav/nav_mesh_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

constexpr unsigned short kWalkFlag = 1;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMaxObstacles = 1024;
constexpr int kQueryNodes = 2048;
constexpr int kMaxTileLayers = 64;  // Recast makes at most 63 layers per tile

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

struct NavMeshData::Helpers {
  dtTileCacheAlloc alloc;
  RawLayerCodec codec;
  FloorPolygons floor;
  dtQueryFilter filter;
  // The grid laid out at the bake; rebuilt tiles are rasterized on it again.
  rcConfig cfg{};
  float bmin[3]{}, bmax[3]{};
  int tilesW = 0, tilesH = 0;
  float tileWorld = 0;
  float highestFloor = 1e30f;  // walkable surfaces above this are not floor (settings.oneFloor)
};

namespace {

// Each triangle's x/z bounds (x0, x1, z0, z1), so each tile rasterizes only what overlaps it.
std::vector<float> TriangleBoxes(const NavGeometry& geometry) {
  const int ntris = geometry.triangleCount();
  std::vector<float> triBox(static_cast<size_t>(ntris) * 4);
  for (int t = 0; t < ntris; ++t) {
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &geometry.verts[3 * static_cast<size_t>(geometry.tris[3 * t + k])];
      x0 = std::min(x0, v[0]), x1 = std::max(x1, v[0]), z0 = std::min(z0, v[2]), z1 = std::max(z1, v[2]);
    }
    triBox[4 * t] = x0, triBox[4 * t + 1] = x1, triBox[4 * t + 2] = z0, triBox[4 * t + 3] = z1;
  }
  return triBox;
}

}  // namespace

NavMeshData::TileLayers::~TileLayers() {
  for (auto& item : items) dtFree(item.first);
}

void NavMeshData::TileArea(int tx, int ty, Vector3& min, Vector3& max) const {
  const Helpers& h = *helpers_;
  const float border = h.cfg.borderSize * h.cfg.cs;
  min = {h.bmin[0] + tx * h.tileWorld - border, h.bmin[1], h.bmin[2] + ty * h.tileWorld - border};
  max = {h.bmin[0] + (tx + 1) * h.tileWorld + border, h.bmax[1], h.bmin[2] + (ty + 1) * h.tileWorld + border};
}

bool NavMeshData::RasterizeTile(const NavGeometry& geometry, const std::vector<float>& triBox, int tx, int ty,
                                TileLayers& out, std::string& error) const {
  const rcConfig& cfg = helpers_->cfg;
  Vector3 lo, hi;
  TileArea(tx, ty, lo, hi);
  const float tmin[3] = {lo.x, lo.y, lo.z};
  const float tmax[3] = {hi.x, hi.y, hi.z};
  std::vector<int> tileTris;
  for (int t = 0; t < geometry.triangleCount(); ++t)
    if (triBox[4 * t] <= tmax[0] && triBox[4 * t + 1] >= tmin[0] && triBox[4 * t + 2] <= tmax[2] &&
        triBox[4 * t + 3] >= tmin[2])
      tileTris.insert(tileTris.end(), &geometry.tris[3 * t], &geometry.tris[3 * t] + 3);
  if (tileTris.empty()) return true;
  const int n = static_cast<int>(tileTris.size() / 3);
  const int nverts = static_cast<int>(geometry.verts.size() / 3);

  rcContext ctx(false);
  RecastTile tile;
  if (!tile.solid || !tile.open || !tile.layers ||
      !rcCreateHeightfield(&ctx, *tile.solid, cfg.width, cfg.height, tmin, tmax, cfg.cs, cfg.ch)) {
    error = "out of memory for a tile's heightfield";
    return false;
  }
  std::vector<unsigned char> areas(static_cast<size_t>(n), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nverts, tileTris.data(), n,
                          areas.data());
  // The tops of counters, stations and tables are not floor: an agent put on one by a
  // station that appeared under it would stand there for good.
  for (int t = 0; t < n; ++t)
    if (areas[static_cast<size_t>(t)] != RC_NULL_AREA) {
      float low = 1e30f;
      for (int k = 0; k < 3; ++k) low = std::min(low, geometry.verts[3 * static_cast<size_t>(tileTris[3 * t + k]) + 1]);
      if (low > helpers_->highestFloor) areas[static_cast<size_t>(t)] = RC_NULL_AREA;
    }
  if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), nverts, tileTris.data(), areas.data(), n, *tile.solid,
                            cfg.walkableClimb)) {
    error = "the colliders could not be rasterized";
    return false;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *tile.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *tile.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *tile.solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *tile.solid, *tile.open) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *tile.open) ||
      !rcBuildHeightfieldLayers(&ctx, *tile.open, cfg.borderSize, cfg.walkableHeight, *tile.layers)) {
    error = "a tile's walkable layers could not be built";
    return false;
  }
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
      return false;
    }
    out.items.emplace_back(data, size);
  }
  return true;
}

NavMeshData::NavMeshData() : helpers_(std::make_unique<Helpers>()) {}

// The free calls accept null, so this also cleans up after a Build that stopped halfway. The query
// goes before the mesh it points to.
NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(tileCache_);
  dtFreeNavMesh(mesh_);
}

NavMeshData::Result NavMeshData::Build(const NavGeometry& geometry, const NavMeshBuildSettings& s, std::string& error) {
  settings_ = s;
  const int nverts = static_cast<int>(geometry.verts.size() / 3);
  if (geometry.triangleCount() == 0) {
    return Result::NoFloor;
  }
  if (!(s.cellSize >= 0.01f) || !(s.cellHeight >= 0.01f) || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
      !(s.maxClimb >= 0) || !(s.maxSlope > 0 && s.maxSlope < 90) || s.tileSize < 8 || s.tileSize > 250) {
    error = "the bake settings are out of range (cell size and height at least 0.01, slope in (0, 90), "
            "tile size 8 to 250, radius, height and climb not negative)";
    return Result::Failed;
  }

  Helpers& h = *helpers_;
  rcConfig& cfg = h.cfg;
  cfg = rcConfig{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;

  // Every vertex counts, hidden colliders' too: what appears later must fit the grid.
  float* bmin = h.bmin;
  float* bmax = h.bmax;
  rcCalcBounds(geometry.verts.data(), nverts, bmin, bmax);
  const float spanX = bmax[0] - bmin[0], spanZ = bmax[2] - bmin[2];
  if (!std::isfinite(spanX) || !std::isfinite(spanZ) || !std::isfinite(bmax[1] - bmin[1])) {
    error = "the colliders' coordinates are not finite";
    return Result::Failed;
  }
  if (spanX > s.maxLevelSize || spanZ > s.maxLevelSize) {
    // Spans may be far past any int: print them as numbers.
    char text[160];
    std::snprintf(text, sizeof text, "the nav-static colliders span %.0f x %.0f m, more than the %.0f m a level may span",
                  spanX, spanZ, s.maxLevelSize);
    error = text;
    return Result::Failed;
  }
  // Align the height grid on the floor, so agents stand on it rather than up to a cell above.
  float ground = bmin[1];
  if (geometry.floorY >= bmin[1] && geometry.floorY <= bmax[1]) {
    const float cellsBelow = std::ceil((geometry.floorY - bmin[1]) / cfg.ch) + 1;
    bmin[1] = geometry.floorY - cellsBelow * cfg.ch + 0.01f * cfg.ch;
    ground = geometry.floorY;
  }
  // Headroom over the floor for what is made later: cut off lower, a new wall would pass for a step.
  bmax[1] = std::max(bmax[1] + cfg.ch * 2, ground + s.agentHeight + s.maxClimb + cfg.ch * 2);
  h.highestFloor = s.oneFloor ? ground + s.maxClimb : 1e30f;
  const int gridW = static_cast<int>(std::ceil(spanX / cfg.cs)) + 1;
  const int gridH = static_cast<int>(std::ceil(spanZ / cfg.cs)) + 1;
  h.tilesW = (gridW + cfg.tileSize - 1) / cfg.tileSize;
  h.tilesH = (gridH + cfg.tileSize - 1) / cfg.tileSize;
  h.tileWorld = cfg.tileSize * cfg.cs;

  const std::vector<float> triBox = TriangleBoxes(geometry);
  TileLayers layers;
  for (int ty = 0; ty < h.tilesH; ++ty)
    for (int tx = 0; tx < h.tilesW; ++tx)
      if (!RasterizeTile(geometry, triBox, tx, ty, layers, error)) return Result::Failed;
  if (layers.items.empty()) {
    return Result::NoFloor;
  }

  // Room for more layers than the bake made: a table top or a step that appears later adds some.
  const int maxTiles = NextPow2(2 * static_cast<int>(layers.items.size()) + h.tilesW * h.tilesH);
  const int tileBits = Log2(maxTiles);
  if (tileBits > 14) {
    error = "the level needs " + std::to_string(layers.items.size()) + " tiles, more than a mesh holds";
    return Result::Failed;
  }
  dtTileCacheParams tcp{};
  std::copy(bmin, bmin + 3, tcp.orig);
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = cfg.tileSize;
  tcp.height = cfg.tileSize;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.maxClimb;
  tcp.maxSimplificationError = kMaxSimplificationError;
  tcp.maxTiles = maxTiles;
  tcp.maxObstacles = kMaxObstacles;

  dtNavMeshParams nmp{};
  std::copy(bmin, bmin + 3, nmp.orig);
  nmp.tileWidth = h.tileWorld;
  nmp.tileHeight = h.tileWorld;
  nmp.maxTiles = maxTiles;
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
    if (dtStatusFailed(tileCache_->addTile(item.first, item.second, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      error = "a tile layer could not be added";
      return Result::Failed;
    }
    item.first = nullptr;  // the tile cache frees it now
  }
  for (int ty = 0; ty < h.tilesH; ++ty)
    for (int tx = 0; tx < h.tilesW; ++tx)
      if (dtStatusFailed(tileCache_->buildNavMeshTilesAt(tx, ty, mesh_))) {
        error = "the polygons of tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ") could not be built";
        return Result::Failed;
      }
  if (dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
    error = "the mesh query could not be set up";
    return Result::Failed;
  }
  if (polygonCount() == 0) {
    return Result::NoFloor;
  }
  return Result::Built;
}

void NavMeshData::TilesTouching(const Vector3& min, const Vector3& max, std::vector<TileCoord>& tiles) const {
  const Helpers& h = *helpers_;
  if (!tileCache_ || !(h.tileWorld > 0)) return;
  // Tile t rasterizes [t * w - border, (t + 1) * w + border] from the grid's corner.
  const float border = h.cfg.borderSize * h.cfg.cs;
  auto range = [&](float lo, float hi, float origin, int count, int& first, int& last) {
    const float a = (lo - border - origin) / h.tileWorld - 1, b = (hi + border - origin) / h.tileWorld;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    first = static_cast<int>(std::ceil(std::max(a, -1.0f)));
    last = static_cast<int>(std::floor(std::min(b, static_cast<float>(count))));
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    return first <= last;
  };
  int x0, x1, y0, y1;
  if (!range(min.x, max.x, h.bmin[0], h.tilesW, x0, x1) || !range(min.z, max.z, h.bmin[2], h.tilesH, y0, y1)) return;
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx) tiles.push_back({tx, ty});
}

bool NavMeshData::RebuildTiles(const std::vector<TileCoord>& tiles, const NavGeometry& geometry, std::string& error) {
  if (!tileCache_ || !mesh_) {
    error = "there is no mesh";
    return false;
  }
  const Helpers& h = *helpers_;
  const std::vector<float> triBox = TriangleBoxes(geometry);
  bool clean = true;
  for (const TileCoord& at : tiles) {
    if (at.x < 0 || at.y < 0 || at.x >= h.tilesW || at.y >= h.tilesH) continue;
    const std::string where = "tile (" + std::to_string(at.x) + ", " + std::to_string(at.y) + "): ";
    TileLayers fresh;
    std::string why;
    if (!RasterizeTile(geometry, triBox, at.x, at.y, fresh, why)) {
      // The tile keeps what it had rather than losing its floor.
      error = where + why;
      clean = false;
      continue;
    }
    dtCompressedTileRef old[kMaxTileLayers];
    const int nold = tileCache_->getTilesAt(at.x, at.y, old, kMaxTileLayers);
    for (int i = 0; i < nold; ++i) tileCache_->removeTile(old[i], nullptr, nullptr);
    const dtMeshTile* polys[kMaxTileLayers];
    const int npolys = mesh_->getTilesAt(at.x, at.y, polys, kMaxTileLayers);
    std::vector<dtTileRef> gone;
    for (int i = 0; i < npolys; ++i) gone.push_back(mesh_->getTileRef(polys[i]));
    for (dtTileRef ref : gone) mesh_->removeTile(ref, nullptr, nullptr);
    for (auto& item : fresh.items) {
      if (dtStatusFailed(tileCache_->addTile(item.first, item.second, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
        error = where + "no room for another layer in the tile cache";
        clean = false;
        continue;
      }
      item.first = nullptr;  // the tile cache frees it now
    }
    if (dtStatusFailed(tileCache_->buildNavMeshTilesAt(at.x, at.y, mesh_))) {
      error = where + "its polygons could not be built";
      clean = false;
    }
  }
  return clean;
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

bool NavMeshData::ApplyBoxes() {
  if (!tileCache_ || !boxesChanged_) return false;
  boxesChanged_ = false;
  bool upToDate = false;
  // A step that fails (a box's tile was replaced since it was cut) still moves the queue on.
  for (int i = 0; i < 4096 && !upToDate; ++i) tileCache_->update(0, mesh_, &upToDate);
  return true;
}

}  // namespace bistro
