/*
 * Sets or clears a layer pair's bit in both rows, so the matrix stays symmetric.
 */
#include "engine/physics/layer_matrix.h"

namespace bistro {

void LayerMatrix::Ignore(int a, int b, bool ignore) {
  if (!InRange(a) || !InRange(b)) return;
  auto set = [&](int row, int col) {
    uint32_t bit = 1u << col;
    auto& r = rows_[static_cast<std::size_t>(row)];
    r = ignore ? (r & ~bit) : (r | bit);
  };
  set(a, b);
  set(b, a);
}

}  // namespace bistro
