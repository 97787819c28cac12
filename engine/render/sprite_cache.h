// Sprite triangles kept from frame to frame: a sprite drawn with the same shape,
// tint, size, detail and fill as in a recent frame reuses the triangles made then
// (most of the UI stays the same from one frame to the next), with its colours
// already packed for ImGui. Entries not used for a few frames are dropped.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite_shapes.h"

namespace bistro::render {

struct CachedSprite {
  SpriteTriangles triangles;
  std::vector<uint32_t> packedColors;  // one per triangle, as ImGui's IM_COL32
};

// A colour as ImGui packs it (each channel clamped and rounded to 0..255).
uint32_t PackColor(const Color& c);

class SpriteCache {
 public:
  // `layers`: the sprite's shape, null for a plain rectangle (then size and pixels do not matter).
  const CachedSprite& Get(const std::vector<ui::SpriteLayer>* layers, const Color& tint, const Vector2& size,
                          float pixels, const SpriteFill& fill);
  // Ends a frame: what no frame of the last few asked for goes.
  void EndFrame();
  size_t size() const { return entries_.size(); }
  uint64_t made() const { return made_; }  // triangles built so far (misses)

 private:
  struct Key {
    const void* layers;
    float tint[4];
    float size[2];
    float pixels;
    int fillType, fillMethod, fillOrigin;
    float fillAmount;
    bool fillClockwise;
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    CachedSprite sprite;
    uint64_t usedFrame = 0;
  };
  std::unordered_map<Key, Entry, KeyHash> entries_;
  uint64_t frame_ = 0;
  uint64_t made_ = 0;
};

}  // namespace bistro::render
