/*
 * Checks that SpriteCache hands back the same triangles and colours as a fresh build, and that it
 * builds only when something that affects the picture has changed. made() counts the builds and
 * size() the entries still kept, while EndFrame() ages entries that were not asked for. Fresh() is
 * the uncached path the results are held against.
 */
#include "engine/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bistro::render {
namespace {

std::vector<ui::SpriteLayer> Layers() {
  ui::SpriteLayer ring;
  ring.shape = ui::SpriteShape::Ring;
  ring.outlineWidth = 0.05f;
  ring.outline = {0, 0, 0, 1};
  ui::SpriteLayer dot;
  dot.shape = ui::SpriteShape::Circle;
  dot.box = {0.25f, 0.25f, 0.5f, 0.5f};
  return {ring, dot};
}

// Without layers the sprite is a plain rectangle, and neither size nor pixels enters into it. That
// is why the cache can answer rectangles of different sizes from one entry. The fill comes last,
// as it works on finished triangles.
SpriteTriangles Fresh(const std::vector<ui::SpriteLayer>* layers, const Color& tint, Vector2 size, float pixels,
                      const SpriteFill& fill) {
  SpriteTriangles t;
  if (layers)
    TessellateLayers(*layers, tint, size, pixels, t);
  else
    TessellateRect(tint, t);
  ApplyFill(fill, t);
  return t;
}

TEST(SpriteCacheTest, KeptTrianglesAreTheOnesBuiltAfreshAndEachChangeBuildsAgain) {
  const std::vector<ui::SpriteLayer> layers = Layers();
  const Color red{1, 0, 0, 1}, faded{1, 0, 0, 0.5f};
  SpriteFill pie;
  pie.type = ui::ImageType::Filled;
  pie.amount = 0.3f;
  SpriteFill morePie = pie;
  morePie.amount = 0.6f;
  struct Case {
    std::string name;
    const std::vector<ui::SpriteLayer>* layers;
    Color tint;
    Vector2 size;
    float pixels;
    SpriteFill fill;
  } cases[] = {
      {"plain rectangle", nullptr, red, {}, 0, {}},
      {"another tint", nullptr, faded, {}, 0, {}},
      {"shape", &layers, red, {40, 40}, 40, {}},
      {"wider", &layers, red, {80, 40}, 40, {}},
      {"finer", &layers, red, {40, 40}, 400, {}},
      {"filled", &layers, red, {40, 40}, 40, pie},
      {"filled more", &layers, red, {40, 40}, 40, morePie},
  };
  SpriteCache cache;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Used up before the next Get(), so the test does not depend on the reference outliving later
    // insertions.
    const CachedSprite& kept = cache.Get(c.layers, c.tint, c.size, c.pixels, c.fill);
    const SpriteTriangles fresh = Fresh(c.layers, c.tint, c.size, c.pixels, c.fill);
    EXPECT_EQ(kept.triangles.points, fresh.points) << c.name;
    ASSERT_EQ(kept.packedColors.size(), fresh.colors.size()) << c.name;
    for (size_t t = 0; t < fresh.colors.size(); ++t) EXPECT_EQ(kept.packedColors[t], PackColor(fresh.colors[t]));
    EXPECT_EQ(cache.made(), i + 1) << c.name << " differs from every case before it";
  }
  for (const Case& c : cases) cache.Get(c.layers, c.tint, c.size, c.pixels, c.fill);
  EXPECT_EQ(cache.made(), std::size(cases)) << "asked again the same: nothing is built";

  // A rectangle is the same whatever size or detail it is asked at; an unfilled image ignores fill settings.
  SpriteFill unfilled;
  unfilled.amount = 0.2f;
  cache.Get(nullptr, red, {5, 7}, 99, unfilled);
  EXPECT_EQ(cache.made(), std::size(cases));
}

TEST(SpriteCacheTest, WhatIsNotDrawnForAFewFramesIsDropped) {
  const std::vector<ui::SpriteLayer> layers = Layers();
  SpriteCache cache;
  for (int frame = 0; frame < 10; ++frame) {
    cache.Get(&layers, {1, 1, 1, 1}, {30, 30}, 30, {});                                  // every frame
    // Ten frames ask for ten different pixel values, 31 to 40; with the steady sprite built once,
    // that makes 11 builds.
    cache.Get(&layers, {1, 1, 1, 1}, {30, 30}, 31.0f + static_cast<float>(frame), {});  // a new size each frame
    cache.EndFrame();
  }
  EXPECT_EQ(cache.made(), 11u);
  EXPECT_LE(cache.size(), 4u) << "the steady sprite and the last few of the changing one";
  EXPECT_GE(cache.size(), 2u);
  for (int frame = 0; frame < 5; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.size(), 0u);
}

TEST(SpriteCacheTest, PackedColoursAreImGuisBytes) {
  EXPECT_EQ(PackColor({1, 0, 0, 1}), 0xFF0000FFu);
  // The lowest byte is red and the highest alpha. Half alpha is 0.5 * 255 = 127.5, which rounds up
  // to 128, or 0x80; full blue fills the third byte.
  EXPECT_EQ(PackColor({0, 0, 1, 0.5f}), 0x80FF0000u);
  EXPECT_EQ(PackColor({2, -1, 0, 1}), 0xFF0000FFu) << "clamped";
}

}  // namespace
}  // namespace bistro::render
