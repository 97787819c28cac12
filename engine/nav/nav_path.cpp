// NavMesh::FindPath: Detour's corridor search (findPath) pulled tight into
// corners (findStraightPath). Kept apart from nav_mesh.cpp: it only reads the mesh.
#include "engine/nav/nav_path.h"

#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_data.h"

namespace bistro {
namespace {

constexpr int kMaxPolys = 256;
constexpr int kMaxCorners = 256;
const float kSnapExtents[3] = {4, 4, 4};  // how far off the mesh an end may be

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool NavMesh::FindPath(const Vector3& from, const Vector3& to, NavPath& path) const {
  path = NavPath{};
  if (!data_ || !data_->query() || !Finite(from) || !Finite(to)) return false;
  dtNavMeshQuery& q = *data_->query();
  dtQueryFilter filter;
  const float a[3] = {from.x, from.y, from.z};
  const float b[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(q.findNearestPoly(a, kSnapExtents, &filter, &startRef, start)) || !startRef) return false;
  if (dtStatusFailed(q.findNearestPoly(b, kSnapExtents, &filter, &endRef, end)) || !endRef) return false;

  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;
  const dtStatus found = q.findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPolys);
  if (dtStatusFailed(found) || polyCount == 0) return false;
  // A partial corridor ends on the polygon nearest the goal: aim at the closest point on it.
  float last[3] = {end[0], end[1], end[2]};
  const bool reached = polys[polyCount - 1] == endRef && !dtStatusDetail(found, DT_PARTIAL_RESULT);
  if (!reached) q.closestPointOnPoly(polys[polyCount - 1], end, last, nullptr);

  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(q.findStraightPath(start, last, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                                        kMaxCorners)) ||
      cornerCount == 0)
    return false;
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
  path.complete = reached;
  return true;
}

}  // namespace bistro
