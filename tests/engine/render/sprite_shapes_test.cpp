/*
 * Sprite layers are turned into triangles, optionally cut by a fill, and judged by area, colour
 * and the points they cover. TessellateLayers or TessellateRect fills a SpriteTriangles, and
 * ApplyFill then cuts that same object in place. Points are fractions of the sprite with y up, so
 * a full rectangle has area 1 whatever its size in units. Area is a handy measure because it does
 * not depend on how a shape is split into triangles.
 */
#include "engine/render/sprite_shapes.h"

#include <gtest/gtest.h>

namespace bistro::render {
namespace {

using ui::FillMethod;
using ui::ImageType;
using ui::SpriteShape;

// Leaves the box and colour at their defaults; the area of 1 expected for a plain Rect relies on
// the default box filling the whole sprite.
ui::SpriteLayer Layer(SpriteShape shape) {
  ui::SpriteLayer l;
  l.shape = shape;
  return l;
}

TEST(SpriteShapesTest, ShapesCoverTheAreaTheirNameSays) {
  const float pi = math::kPi;
  struct Case {
    SpriteShape shape;
    float area;
    // Curved shapes get more room than straight ones because straight edges only approximate a
    // curve. The expected values assume a diameter of 1: a circle is pi / 4, about 0.785, and the
    // ring loses a hole of 0.75 times that diameter, leaving about 0.344.
    float tolerance;
  } cases[] = {{SpriteShape::Rect, 1, 1e-5f},           {SpriteShape::Circle, pi / 4, 0.01f},
               {SpriteShape::Triangle, 0.5f, 1e-5f},     {SpriteShape::Diamond, 0.5f, 1e-5f},
               {SpriteShape::Dome, pi / 4, 0.02f},       {SpriteShape::Trapezoid, 0.85f, 1e-4f},
               {SpriteShape::Capsule, pi / 4, 0.02f},  // in a square it is round
               {SpriteShape::Ring, pi / 4 * (1 - 0.75f * 0.75f), 0.01f}};
  for (const Case& c : cases) {
    SpriteTriangles t;
    TessellateLayers({Layer(c.shape)}, Color{}, {100, 100}, 100, t);
    EXPECT_NEAR(t.Area(), c.area, c.tolerance) << ui::SpriteShapeName(c.shape);
  }
  // Star and heart have no simple formula here, so their areas are only held between bounds.
  SpriteTriangles star, heart;
  TessellateLayers({Layer(SpriteShape::Star)}, Color{}, {100, 100}, 100, star);
  TessellateLayers({Layer(SpriteShape::Heart)}, Color{}, {100, 100}, 100, heart);
  EXPECT_GT(star.Area(), 0.15f);
  EXPECT_LT(star.Area(), 0.5f);
  EXPECT_GT(heart.Area(), 0.4f);
  EXPECT_LT(heart.Area(), 0.8f);
}

TEST(SpriteShapesTest, LayersSitInTheirBoxTintedAndOutlinedBeneath) {
  ui::SpriteLayer l = Layer(SpriteShape::Rect);
  // Starts at x 0.5, y 0 and is half as wide and high as the sprite: the lower right quarter.
  l.box = {0.5f, 0, 0.5f, 0.5f};
  l.color = {1, 0, 0, 1};
  l.outline = {0, 0, 0, 1};
  l.outlineWidth = 0.1f;
  SpriteTriangles t;
  TessellateLayers({l}, {1, 1, 1, 0.5f}, {200, 100}, 100, t);
  ASSERT_EQ(t.triangleCount(), 8u) << "outline then fill, two fans of four";
  // The outline comes first so the fill is drawn over it. The tint's alpha of 0.5 multiplies into
  // both colours.
  EXPECT_EQ(t.colors.front(), (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(t.colors.back(), (Color{1, 0, 0, 0.5f}));
  Vector2 lo(1e9f), hi(-1e9f);
  // Eight triangles make 24 points, and the second half, 12 to 23, belongs to the fill.
  for (size_t i = t.points.size() / 2; i < t.points.size(); ++i) {
    lo = glm::min(lo, t.points[i]);
    hi = glm::max(hi, t.points[i]);
  }
  EXPECT_TRUE(glm::all(glm::epsilonEqual(lo, Vector2(0.5f, 0), 1e-5f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(hi, Vector2(1, 0.5f), 1e-5f)));
  // The outline grows by 10% of the smaller side (10 units) all round: 0.05 across, 0.1 up.
  SpriteTriangles outline;
  // The first 12 points are the outline's four triangles. Ten units are 10 / 200 of the width and
  // 10 / 100 of the height, so the expected area is 0.6 * 0.7 = 0.42.
  outline.points.assign(t.points.begin(), t.points.begin() + 12);
  EXPECT_NEAR(outline.Area(), (0.5f + 2 * 0.05f) * (0.5f + 2 * 0.1f), 1e-4);
}

TEST(SpriteShapesTest, FillsKeepTheRightShareOfTheShape) {
  struct Case {
    FillMethod method;
    // Its meaning depends on the method: horizontal fills start left (0) or right (1), vertical
    // ones at the bottom (0) or top (1), and full radial ones at the bottom (0) or top (2).
    int origin;
    float amount;
    bool clockwise;
    // Equals the amount in these cases because the cuts lie on symmetry lines of the unit square;
    // other radial angles would not give equal shares.
    float area;
    Vector2 inside, outside;  // a point kept and a point cut
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, true, 0.25f, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {0.9f, 0.5f}, {0.1f, 0.5f}},
      {FillMethod::Vertical, 0, 0.5f, true, 0.5f, {0.5f, 0.1f}, {0.5f, 0.9f}},
      {FillMethod::Vertical, 1, 0.5f, true, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
      {FillMethod::Radial360, 2, 0.25f, true, 0.25f, {0.6f, 0.9f}, {0.4f, 0.9f}},   // from the top, clockwise
      {FillMethod::Radial360, 2, 0.25f, false, 0.25f, {0.4f, 0.9f}, {0.6f, 0.9f}},  // from the top, the other way
      {FillMethod::Radial360, 0, 0.75f, true, 0.75f, {0.1f, 0.5f}, {0.9f, 0.4f}},
      {FillMethod::Radial90, 0, 0.5f, true, 0.5f, {0.2f, 0.9f}, {0.9f, 0.2f}},
      {FillMethod::Radial180, 0, 0.5f, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
  };
  // Tells whether a point lies in one of the triangles. Area alone cannot show that the right side
  // was kept.
  auto covers = [](const SpriteTriangles& t, const Vector2& p) {
    for (size_t i = 0; i + 2 < t.points.size(); i += 3) {
      Vector2 a = t.points[i], b = t.points[i + 1], c = t.points[i + 2];
      // A triangle without area could give three zeros below and so seem to contain a point on its
      // line.
      if (std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) < 1e-9f) continue;
      // Each value tells on which side of one edge the point lies. For corners (0,0), (1,0),
      // (0,1), the point (0.2,0.2) gives 0.2, 0.6 and 0.2, which is inside; (1,1) gives 1, -1 and
      // 1, which is outside.
      float d1 = (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
      float d2 = (p.x - c.x) * (b.y - c.y) - (b.x - c.x) * (p.y - c.y);
      float d3 = (p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y);
      // Only mixed signs mean outside, so either winding works and a point on an edge counts as
      // covered.
      bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
      if (!(neg && pos)) return true;
    }
    return false;
  };
  for (const Case& c : cases) {
    SpriteTriangles t;
    TessellateRect(Color{}, t);
    ApplyFill({ImageType::Filled, c.method, c.origin, c.amount, c.clockwise}, t);
    EXPECT_NEAR(t.Area(), c.area, 1e-4) << static_cast<int>(c.method) << " origin " << c.origin;
    EXPECT_TRUE(covers(t, c.inside)) << static_cast<int>(c.method) << " origin " << c.origin;
    EXPECT_FALSE(covers(t, c.outside)) << static_cast<int>(c.method) << " origin " << c.origin;
  }
}

TEST(SpriteShapesTest, EmptyFullAndUnfilledImagesAreLeftAloneOrEmptied) {
  // The same triangles pass through the four fills in turn, so each one starts from what the
  // previous one left.
  SpriteTriangles t;
  TessellateLayers({Layer(SpriteShape::Circle)}, Color{}, {64, 64}, 64, t);
  float whole = t.Area();
  ApplyFill({ImageType::Simple, FillMethod::Horizontal, 0, 0.1f, true}, t);
  EXPECT_FLOAT_EQ(t.Area(), whole) << "only Filled images are cut";
  ApplyFill({ImageType::Filled, FillMethod::Radial360, 0, 1, true}, t);
  EXPECT_FLOAT_EQ(t.Area(), whole);
  ApplyFill({ImageType::Filled, FillMethod::Radial360, 0, 0.5f, true}, t);
  EXPECT_NEAR(t.Area(), whole / 2, 1e-3);
  // An amount of zero must remove the triangles themselves, not leave flat ones behind.
  ApplyFill({ImageType::Filled, FillMethod::Radial360, 0, 0, true}, t);
  EXPECT_EQ(t.triangleCount(), 0u);
}

}  // namespace
}  // namespace bistro::render
