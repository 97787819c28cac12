// Which layers collide (and trigger) with which: 32 x 32, symmetric, all on by default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace bistro {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix() { Reset(); }
  void Reset() { rows_.fill(~0u); }
  // Out-of-range layers are ignored (and never collide).
  void Ignore(int a, int b, bool ignore = true);
  bool Collides(int a, int b) const {
    return InRange(a) && InRange(b) && (rows_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
  }
  uint32_t Row(int layer) const { return InRange(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u; }
  friend bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

 private:
  static bool InRange(int l) { return l >= 0 && l < kLayers; }
  std::array<uint32_t, kLayers> rows_;
};

}  // namespace bistro
