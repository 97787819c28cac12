/*
 * Builds a sprite's triangles once and hands them back while its look stays the same. Get gathers
 * what shapes the result into a key, tessellates, fills and packs colours on a miss, and stamps
 * the entry with the current frame. EndFrame drops entries by that stamp, so it must run after the
 * frame's last returned reference is used.
 */
#include "engine/render/sprite_cache.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bistro::render {

namespace {
constexpr uint64_t kKeepFrames = 3;

template <class T>
void Mix(size_t& h, const T& v) {
  // Zeroed because a 4-byte value fills only part of it; leftover bytes would make equal keys hash
  // differently.
  size_t bits = 0;
  std::memcpy(&bits, &v, std::min(sizeof(bits), sizeof(v)));
  h ^= bits + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
}  // namespace

uint32_t PackColor(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

bool SpriteCache::Key::operator==(const Key& o) const {
  return layers == o.layers && std::equal(tint, tint + 4, o.tint) && size[0] == o.size[0] && size[1] == o.size[1] &&
         pixels == o.pixels && fillType == o.fillType && fillMethod == o.fillMethod && fillOrigin == o.fillOrigin &&
         fillAmount == o.fillAmount && fillClockwise == o.fillClockwise;
}

size_t SpriteCache::KeyHash::operator()(const Key& k) const {
  size_t h = 0;
  Mix(h, k.layers);
  for (float f : k.tint) Mix(h, f);
  Mix(h, k.size[0]);
  Mix(h, k.size[1]);
  Mix(h, k.pixels);
  Mix(h, k.fillType * 131 + k.fillMethod * 17 + k.fillOrigin * 3 + (k.fillClockwise ? 1 : 0));
  Mix(h, k.fillAmount);
  return h;
}

const CachedSprite& SpriteCache::Get(const std::vector<ui::SpriteLayer>* layers, const Color& tint,
                                     const Vector2& size, float pixels, const SpriteFill& fill) {
  Key key{};
  key.layers = layers;
  key.tint[0] = tint.r;
  key.tint[1] = tint.g;
  key.tint[2] = tint.b;
  key.tint[3] = tint.a;
  // A plain rectangle's triangles ignore size and detail, so zeros here let rectangles of one tint
  // and fill share an entry.
  if (layers) {
    key.size[0] = size.x;
    key.size[1] = size.y;
    key.pixels = pixels;
  }
  key.fillType = static_cast<int>(fill.type);
  if (fill.type == ui::ImageType::Filled) {  // the other settings only matter to a filled image
    key.fillMethod = static_cast<int>(fill.method);
    key.fillOrigin = fill.origin;
    key.fillAmount = fill.amount;
    key.fillClockwise = fill.clockwise;
  }
  Entry& e = entries_[key];
  // Zero means the entry was just created, as stamps are stored as frame_ + 1.
  if (e.usedFrame == 0) {
    SpriteTriangles& tris = e.sprite.triangles;
    if (layers)
      TessellateLayers(*layers, tint, size, pixels, tris);
    else
      TessellateRect(tint, tris);
    ApplyFill(fill, tris);
    e.sprite.packedColors.reserve(tris.colors.size());
    for (const Color& c : tris.colors) e.sprite.packedColors.push_back(PackColor(c));
    ++made_;
  }
  e.usedFrame = frame_ + 1;
  return e.sprite;
}

void SpriteCache::EndFrame() {
  ++frame_;
  if (entries_.empty()) return;
  // An entry last used in frame 0 has stamp 1 and goes when frame_ reaches 4, after three whole
  // frames without use.
  std::erase_if(entries_, [this](const auto& kv) { return kv.second.usedFrame + kKeepFrames <= frame_; });
}

}  // namespace bistro::render
