/*
 * Turns a sprite's layers into a flat list of coloured triangles and can then cut that list down
 * to a partial fill. TessellateLayers places each layer's box in sprite units and hands it to
 * AddShape, which works out the outline and feeds a ShapeBuilder; the builder rotates and
 * normalises each point before appending it to the output. ApplyFill runs afterwards on the
 * finished list: it describes the visible part as convex regions and replaces the list with the
 * clipped triangles. Three points and one colour are appended together throughout, because the
 * triangle count is read from the colours.
 */
#include "engine/render/sprite_shapes.h"

#include <algorithm>
#include <cmath>

namespace bistro::render {

namespace {

using ui::SpriteShape;

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Segments for a full curve. The count grows with the square root of the size, since the gap
// between chord and arc shrinks with the square of the count. 100 pixels give sqrt(100) * 4 = 40;
// the clamp holds 12 up to 9 pixels and 96 from 576 pixels on.
int Segments(float pixels, float fraction = 1) {
  return std::clamp(static_cast<int>(std::sqrt(std::max(pixels * fraction, 1.0f)) * 4), 12, 96);
}

// Builds one shape's triangles in sprite units, then maps them to the 0..1 rectangle.
class ShapeBuilder {
 public:
  // A zero size on either axis is raised to 1e-6 so that Map can divide by it. The output is held
  // by reference and must outlive the builder.
  ShapeBuilder(SpriteTriangles& out, const Vector2& size, const Vector2& centre, float rotationDegrees)
      : out_(out), size_(glm::max(size, Vector2(1e-6f))), centre_(centre) {
    float a = rotationDegrees * math::kDeg2Rad;
    cos_ = std::cos(a);
    sin_ = std::sin(a);
  }
  void Triangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color) {
    out_.points.push_back(Map(a));
    out_.points.push_back(Map(b));
    out_.points.push_back(Map(c));
    out_.colors.push_back(color);
  }
  // A polygon that every point of can see `centre` (convex shapes, stars, hearts).
  void Fan(const Vector2& centre, const std::vector<Vector2>& outline, const Color& color) {
    // The modulo joins the last point to the first, so an outline needs no repeated first point at
    // its end.
    for (size_t i = 0; i < outline.size(); ++i) Triangle(centre, outline[i], outline[(i + 1) % outline.size()], color);
  }
  // Fills the strip between two closed outlines with two triangles per step. Points are paired by
  // index, so both outlines need the same number of points, the same starting angle and the same
  // direction.
  void Band(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, const Color& color) {
    for (size_t i = 0; i < outer.size(); ++i) {
      size_t j = (i + 1) % outer.size();
      Triangle(outer[i], outer[j], inner[j], color);
      Triangle(outer[i], inner[j], inner[i], color);
    }
  }

 private:
  // The rotation is done in sprite units, before the division by the size; dividing first would
  // skew shapes on a sprite that is not square.
  Vector2 Map(const Vector2& p) const {
    Vector2 d = p - centre_;
    Vector2 r(d.x * cos_ - d.y * sin_, d.x * sin_ + d.y * cos_);
    return (centre_ + r) / size_;
  }
  SpriteTriangles& out_;
  Vector2 size_, centre_;
  float cos_ = 1, sin_ = 0;
};

// Closed gives n points and leaves out the end angle, which would repeat the first point of a full
// turn. Open gives n + 1 points with both ends, as the Dome needs for its two base corners.
std::vector<Vector2> Ellipse(const Vector2& c, const Vector2& r, int n, float from = 0, float to = 2 * math::kPi,
                             bool closed = true) {
  std::vector<Vector2> pts;
  int count = closed ? n : n + 1;
  for (int i = 0; i < count; ++i) {
    float a = from + (to - from) * i / n;
    pts.push_back(c + Vector2(std::cos(a) * r.x, std::sin(a) * r.y));
  }
  return pts;
}

// Runs counter-clockwise from the lower right corner, one quarter arc per corner. The straight
// sides need no points of their own: they appear where the end of one arc is joined to the start
// of the next. With n = 40 each corner gets 10 steps, thus 11 points, 44 in all.
std::vector<Vector2> RoundedRect(const Vector2& lo, const Vector2& hi, float radius, int n) {
  Vector2 s = hi - lo;
  // With more than half the shorter side as radius, neighbouring arcs would overlap.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(s.x, s.y));
  if (radius <= 1e-6f) return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  std::vector<Vector2> pts;
  const Vector2 centres[4] = {{hi.x - radius, lo.y + radius}, {hi.x - radius, hi.y - radius},
                              {lo.x + radius, hi.y - radius}, {lo.x + radius, lo.y + radius}};
  int perCorner = std::max(n / 4, 3);
  for (int c = 0; c < 4; ++c) {
    float start = -math::kPi / 2 + c * math::kPi / 2;
    for (int i = 0; i <= perCorner; ++i) {
      float a = start + (math::kPi / 2) * i / perCorner;
      pts.push_back(centres[c] + Vector2(std::cos(a), std::sin(a)) * radius);
    }
  }
  return pts;
}

// One shape in the box [lo, hi] (sprite units), grown by `grow` on every side (outlines).
void AddShape(ShapeBuilder& b, const ui::SpriteLayer& layer, Vector2 lo, Vector2 hi, float grow, const Color& color,
              float pixels) {
  lo -= Vector2(grow);
  hi += Vector2(grow);
  const Vector2 s = hi - lo, c = (lo + hi) * 0.5f, r = s * 0.5f;
  const int n = Segments(pixels);
  switch (layer.shape) {
    case SpriteShape::Rect: b.Fan(c, {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, color); break;
    case SpriteShape::RoundedRect: {
      // The corner fraction applies to the box before it grew, and the growth is then added, so
      // both arcs share a centre and the outline keeps its width round the corner. A 10 x 4 box
      // with corner 0.25 and grow 1 gives 0.25 * 4 + 1 = 2.
      float radius = layer.corner * std::min(s.x - 2 * grow, s.y - 2 * grow) + grow;
      b.Fan(c, RoundedRect(lo, hi, radius, n), color);
      break;
    }
    case SpriteShape::Circle: b.Fan(c, Ellipse(c, r, n), color); break;
    case SpriteShape::Coin: {
      b.Fan(c, Ellipse(c, r, n), color);
      // The inner rim is drawn on the coin's face only; the outline pass lies beneath it and needs
      // just the disc.
      if (grow == 0) b.Band(Ellipse(c, r * 0.82f, n), Ellipse(c, r * 0.72f, n), Darker(color, 0.82f));
      break;
    }
    case SpriteShape::Ring: {
      float t = std::clamp(layer.thickness, 0.01f, 1.0f);
      Vector2 own = r - Vector2(grow);  // the band's outer radii before the outline grew them
      // The outline widens the band inwards as well as outwards. Own radius 10, thickness 0.3 and
      // grow 1 give an outer radius of 11 and an inner one of 10 * 0.7 - 1 = 6. The floor of 0
      // closes the hole instead of turning the inner ellipse inside out.
      Vector2 inner = glm::max(own * (1 - t) - Vector2(grow), Vector2(0));
      b.Band(Ellipse(c, r, n), Ellipse(c, inner, n), color);
      break;
    }
    case SpriteShape::Triangle: b.Fan({c.x, lo.y + s.y / 3}, {lo, {hi.x, lo.y}, {c.x, hi.y}}, color); break;
    case SpriteShape::Diamond: b.Fan(c, {{c.x, lo.y}, {hi.x, c.y}, {c.x, hi.y}, {lo.x, c.y}}, color); break;
    case SpriteShape::Star: {
      std::vector<Vector2> pts;
      float inner = std::clamp(layer.inner, 0.05f, 1.0f);
      for (int i = 0; i < 10; ++i) {
        float a = math::kPi / 2 + i * math::kPi / 5;
        // Even steps are tips on the full ellipse, odd steps the notches between them, starting
        // with the tip at the top.
        float k = i % 2 ? inner : 1.0f;
        pts.push_back(c + Vector2(std::cos(a) * r.x, std::sin(a) * r.y) * k);
      }
      b.Fan(c, pts, color);
      break;
    }
    case SpriteShape::Heart: {
      // The classic heart curve, fitted to the box; its origin sees the whole outline.
      std::vector<Vector2> pts;
      int count = std::max(n, 24);
      for (int i = 0; i < count; ++i) {
        float t = 2 * math::kPi * i / count;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve spans -16 to 16 in x and -17 to just under 12 in y, so the offsets and
        // divisors bring it into 0..1 of the box. At t = pi, y is -13 - 5 + 2 - 1 = -17, which
        // puts the point of the heart on the lower edge.
        pts.push_back({lo.x + (x + 16) / 32 * s.x, lo.y + (y + 17) / 29.5f * s.y});
      }
      b.Fan({c.x, lo.y + 17 / 29.5f * s.y}, pts, color);
      break;
    }
    case SpriteShape::Dome: {
      // The upper half of an ellipse centred on the box's lower edge, so its height is all of s.y.
      // Fan closes the flat base by joining the last point to the first.
      std::vector<Vector2> pts = Ellipse({c.x, lo.y}, {r.x, s.y}, n / 2, 0, math::kPi, false);
      b.Fan({c.x, lo.y + s.y * 0.4f}, pts, color);
      break;
    }
    case SpriteShape::Trapezoid: {
      float taper = std::clamp(layer.taper, 0.0f, 4.0f);
      // Taper scales the bottom edge against the top one: 0 makes a point, 1 a rectangle, and
      // above 1 the bottom reaches past the box.
      float half = s.x * 0.5f * taper;
      b.Fan(c, {{c.x - half, lo.y}, {c.x + half, lo.y}, hi, {lo.x, hi.y}}, color);
      break;
    }
    case SpriteShape::Capsule: b.Fan(c, RoundedRect(lo, hi, 0.5f * std::min(s.x, s.y), n), color); break;
  }
}

// Clips a convex polygon to the half-plane n . p + d >= 0.
void ClipHalfPlane(std::vector<Vector2>& poly, const Vector2& n, float d) {
  std::vector<Vector2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[(i + 1) % poly.size()];
    float da = glm::dot(n, a) + d, db = glm::dot(n, b) + d;
    if (da >= 0) out.push_back(a);
    // Exactly one of da and db is negative here, so the divisor is not zero. With da = 3 and db =
    // -1 the crossing lies 3/4 of the way from a to b.
    if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  poly.swap(out);
}

struct HalfPlane {
  Vector2 n;
  float d;
};

// The sector between angles a0 < a1 (at most half a turn) around `c`, as two half-planes.
std::vector<HalfPlane> Sector(const Vector2& c, float a0, float a1) {
  Vector2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
  Vector2 n0(-d0.y, d0.x), n1(d1.y, -d1.x);  // left of the first ray, right of the second
  // The offset -dot(n, c) makes each border pass through `c`. For 0 to a quarter turn the normals
  // are (0, 1) and (1, 0), which leaves what lies above and to the right of `c`. Past half a turn
  // the intersection would no longer be the sector, hence the limit.
  return {{n0, -glm::dot(n0, c)}, {n1, -glm::dot(n1, c)}};
}

// Cuts each triangle by each region separately and appends what is left, so regions must not
// overlap, or translucent colour would be laid down twice. The half-planes of one region apply in
// turn, which gives their intersection. The rest is still convex and is split as a fan from its
// first point.
void Clip(const SpriteTriangles& in, const std::vector<std::vector<HalfPlane>>& regions, SpriteTriangles& out) {
  std::vector<Vector2> poly;
  for (size_t t = 0; t < in.triangleCount(); ++t) {
    for (const auto& region : regions) {
      poly.assign(in.points.begin() + static_cast<long>(t * 3), in.points.begin() + static_cast<long>(t * 3 + 3));
      for (const HalfPlane& h : region) {
        ClipHalfPlane(poly, h.n, h.d);
        if (poly.size() < 3) break;
      }
      for (size_t i = 1; i + 1 < poly.size(); ++i) {
        Vector2 e1 = poly[i] - poly[0], e2 = poly[i + 1] - poly[0];
        if (std::abs(e1.x * e2.y - e1.y * e2.x) < 1e-10f) continue;  // a cut along an edge leaves slivers of nothing
        out.points.insert(out.points.end(), {poly[0], poly[i], poly[i + 1]});
        out.colors.push_back(in.colors[t]);
      }
    }
  }
}

}  // namespace

// Overlapping triangles, such as an outline and the shape above it, each count in full.
float SpriteTriangles::Area() const {
  float area = 0;
  for (size_t i = 0; i + 2 < points.size(); i += 3) {
    Vector2 a = points[i + 1] - points[i], b = points[i + 2] - points[i];
    area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
  }
  return area;
}

void TessellateRect(const Color& color, SpriteTriangles& out) {
  out.points.insert(out.points.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
  out.colors.insert(out.colors.end(), {color, color});
}

void TessellateLayers(const std::vector<ui::SpriteLayer>& layers, const Color& tint, const Vector2& size,
                      float pixels, SpriteTriangles& out) {
  const Vector2 units = glm::max(glm::abs(size), Vector2(1e-6f));
  for (const ui::SpriteLayer& layer : layers) {
    Vector2 lo(layer.box.x * units.x, layer.box.y * units.y);
    Vector2 hi = lo + Vector2(layer.box.z * units.x, layer.box.w * units.y);
    // A box with negative width or height is turned round, because AddShape expects `lo` to be the
    // lower corner.
    if (hi.x < lo.x) std::swap(hi.x, lo.x);
    if (hi.y < lo.y) std::swap(hi.y, lo.y);
    float layerPixels = pixels * std::max(layer.box.z, layer.box.w);
    ShapeBuilder b(out, units, (lo + hi) * 0.5f, layer.rotation);
    // The outline goes in first as a grown copy, so the layer's own shape covers it; a translucent
    // layer lets it show through. Its width is a fraction of the sprite's shorter side, not of the
    // layer's box: 0.05 on a 200 x 100 sprite grows the shape by 5 units.
    if (layer.outlineWidth > 0 && layer.outline.a > 0)
      AddShape(b, layer, lo, hi, layer.outlineWidth * std::min(units.x, units.y), Mul(layer.outline, tint), layerPixels);
    AddShape(b, layer, lo, hi, 0, Mul(layer.color, tint), layerPixels);
  }
}

void ApplyFill(const SpriteFill& fill, SpriteTriangles& tris) {
  if (fill.type != ui::ImageType::Filled) return;
  float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount >= 1) return;
  if (amount <= 0) {
    tris.Clear();
    return;
  }
  std::vector<std::vector<HalfPlane>> regions;
  int origin = fill.origin;
  switch (fill.method) {
    case ui::FillMethod::Horizontal:
      // Amount 0.3 keeps x <= 0.3, or with origin 1 the right-hand part, x >= 0.7.
      regions.push_back({origin == 1 ? HalfPlane{{1, 0}, amount - 1} : HalfPlane{{-1, 0}, amount}});
      break;
    case ui::FillMethod::Vertical:
      regions.push_back({origin == 1 ? HalfPlane{{0, 1}, amount - 1} : HalfPlane{{0, -1}, amount}});
      break;
    default: {
      // The pivot and the first angle of the range the fill sweeps, by method and origin.
      Vector2 pivot(0.5f, 0.5f);
      float first = 0, range = 2 * math::kPi;
      const float q = math::kPi / 2;
      if (fill.method == ui::FillMethod::Radial90) {
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[4] = {0, -q, 2 * q, q};
        // The double modulo keeps the index in 0..3 for a negative origin too: -1 becomes 3.
        pivot = corners[((origin % 4) + 4) % 4];
        first = starts[((origin % 4) + 4) % 4];
        range = q;
      } else if (fill.method == ui::FillMethod::Radial180) {
        const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[4] = {0, -q, 2 * q, q};
        pivot = edges[((origin % 4) + 4) % 4];
        first = starts[((origin % 4) + 4) % 4];
        range = 2 * q;
      } else {
        const float starts[4] = {-q, 0, q, 2 * q};  // bottom, right, top, left
        float start = starts[((origin % 4) + 4) % 4];
        first = fill.clockwise ? start - 2 * math::kPi : start;
      }
      float sweep = amount * range;
      // A clockwise fill keeps the end of the range, so it grows backwards from there. Radial360
      // from the bottom at 0.25 has first = -90 - 360 = -450 degrees and a0 = -450 + 360 - 90 =
      // -180; the part kept runs from -180 to -90, the lower left quarter.
      float a0 = fill.clockwise ? first + range - sweep : first;
      // Convex pieces of at most a quarter turn.
      int pieces = std::max(1, static_cast<int>(std::ceil(sweep / q - 1e-4f)));
      for (int i = 0; i < pieces; ++i)
        regions.push_back(Sector(pivot, a0 + sweep * i / pieces, a0 + sweep * (i + 1) / pieces));
      break;
    }
  }
  SpriteTriangles out;
  Clip(tris, regions, out);
  tris = std::move(out);
}

}  // namespace bistro::render
