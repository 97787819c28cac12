// Sprites as coloured triangles: each registry layer's shape (with its
// outline beneath it), in the sprite's 0..1 rectangle (origin bottom-left,
// y up), then cut down to the filled part of a Filled image. No GL here.
//
// Shapes are built in the sprite's own units (its drawn size) so that round
// corners stay round on a long rectangle, and rotated about their box centre.
// Radial fills sweep in the 0..1 rectangle, so a 25% pie covers a quarter.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_registry.h"

namespace bistro::render {

struct SpriteTriangles {
  std::vector<Vector2> points;  // three per triangle, in the sprite's 0..1 rectangle
  std::vector<Color> colors;    // one per triangle
  void Clear() {
    points.clear();
    colors.clear();
  }
  size_t triangleCount() const { return colors.size(); }
  float Area() const;  // in 0..1 rectangle units, for checks
};

struct SpriteFill {
  ui::ImageType type = ui::ImageType::Simple;
  ui::FillMethod method = ui::FillMethod::Radial360;
  int origin = 0;
  float amount = 1;
  bool clockwise = true;
};

// `size`: the drawn size in sprite units (its rectangle); `pixels`: roughly how many
// screen pixels its smaller side covers (picks how finely curves are cut).
void TessellateLayers(const std::vector<ui::SpriteLayer>& layers, const Color& tint, const Vector2& size,
                      float pixels, SpriteTriangles& out);
// A plain rectangle (the empty sprite, an image file's quad).
void TessellateRect(const Color& color, SpriteTriangles& out);
// Keeps only the filled part (for ImageType::Filled).
void ApplyFill(const SpriteFill& fill, SpriteTriangles& tris);

}  // namespace bistro::render
