// SpriteRegistry: what each sprite name looks like. No art is needed: a sprite
// is drawn from shapes (one or several layers), with an optional glyph on top,
// or from an image file. assets/sprites.json:
//
//   { "sprites": {
//       "coin":   { "shape": "coin", "color": "#ffc83d", "outline": "#b8860b", "outlineWidth": 0.06,
//                   "glyph": "¥", "glyphColor": "#8a5a00" },
//       "burger": { "layers": [ { "shape": "dome", "color": "#e9a54a", "box": [0.1, 0.5, 0.8, 0.35] },
//                               { "shape": "roundedRect", "color": "#7a4222", "box": [0.08, 0.35, 0.84, 0.15] } ] },
//       "logo":   { "image": "ui/logo.png", "shape": "roundedRect", "color": "#ffffff" } } }
//
// A layer: `shape`; `color`; `box` [x, y, width, height] as fractions of the
// sprite's rectangle (origin bottom-left, y up; default the whole rectangle);
// `rotation` in degrees counter-clockwise about the box centre; an optional
// `outline` colour: the same shape drawn first, in its box grown by
// `outlineWidth` (a fraction of the sprite's smaller side) on every side; and
// the shape's own number: `corner` (roundedRect: corner radius, fraction of the
// box's smaller side, default 0.2), `thickness` (ring: fraction of the radius,
// default 0.25), `taper` (trapezoid: bottom width as a fraction of the top,
// default 0.7), `inner` (star: inner radius fraction, default 0.45). Layers
// draw in order, later on top. A sprite's own keys may hold one layer directly
// (shape, color, box...) or a `layers` list, never both; `glyph` is a short
// text (at most 4 characters) drawn centred on top in `glyphColor` at
// `glyphScale` of the height (default 0.6); `image` is a picture file relative
// to the asset root, drawn instead of the layers when the renderer can load it;
// `size` [w, h] is the sprite's own size in canvas units (default [128, 128])
// for SetNativeSize and preserveAspect. Boxes stretch with the rectangle a
// sprite is drawn in (a button sprite fills any button).
//
// A bad entry (unknown shape or key, a bad colour or number, neither shapes nor
// image) is reported with its name and left out; the other entries load.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/math/math.h"

namespace bistro::ui {

enum class SpriteShape {
  Rect,         // the box
  RoundedRect,  // corners rounded by `corner`
  Circle,       // the ellipse inside the box
  Ring,         // an elliptic band `thickness` wide
  Triangle,     // apex at the top centre, base along the bottom
  Star,         // five points, one straight up
  Heart,        // point at the bottom
  Coin,         // a disc with a rim: a ring at 0.78..0.85 of the radius in 80% of the colour
  Diamond,      // a gem: points at the middle of each side
  Dome,         // the upper half of an ellipse whose flat side is the box's bottom
  Trapezoid,    // wide top, bottom narrowed by `taper` (cups, fries boxes)
  Capsule,      // a rectangle with fully round ends along its longer side
};

struct SpriteLayer {
  SpriteShape shape = SpriteShape::Rect;
  Color color;
  Vector4 box{0, 0, 1, 1};  // x, y, width, height in the sprite's 0..1 rectangle
  float rotation = 0;       // degrees, counter-clockwise about the box centre
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;  // fraction of the sprite's smaller side; 0: none
  float corner = 0.2f;
  float thickness = 0.25f;
  float taper = 0.7f;
  float inner = 0.45f;
};

struct SpriteDef {
  std::string name;
  std::vector<SpriteLayer> layers;
  std::string glyph;
  Color glyphColor{1, 1, 1, 1};
  float glyphScale = 0.6f;
  std::string image;  // file under the asset root; empty: drawn from the layers
  Vector2 size{128, 128};
};

class SpriteRegistry {
 public:
  // The registry the game and the renderer share.
  static SpriteRegistry& Global();

  // Loads the entries of a sprites file; returns how many loaded. A file that
  // cannot be read or parsed is reported and loads nothing. With `errors`,
  // whatever leaves an entry or the file out goes there instead of the log
  // (the program refuses to start on it).
  int LoadFile(const std::string& path, std::vector<std::string>* errors = nullptr);
  // `source` names the file in messages.
  int LoadJson(const Json& document, std::string_view source, std::vector<std::string>* errors = nullptr);
  // Replaces any entry of the same name.
  void Add(SpriteDef def);
  void Clear() { sprites_.clear(); }

  // Entries stay put (a pointer stays valid, replaced entries change in place) until Clear.
  const SpriteDef* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  std::vector<std::string> Names() const;
  int size() const { return static_cast<int>(sprites_.size()); }

 private:
  std::map<std::string, SpriteDef, std::less<>> sprites_;
};

const char* SpriteShapeName(SpriteShape shape);

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::SpriteShape> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::SpriteShape, const char*>>& Table();
};
}  // namespace bistro
