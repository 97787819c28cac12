/*
 * Looks up layer names and bit masks in one table of 32 slots, shared by the whole process and
 * filled with five names on first use.
 */
#include "engine/core/layers.h"

#include <array>

namespace bistro {
namespace {
std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> t = [] {
    std::array<std::string, Layers::kCount> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return t;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold an empty string, so an empty name would otherwise match one of them.
  if (name.empty()) return -1;
  auto& t = Table();
  for (int i = 0; i < kCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Table()[layer];
}

bool Layers::Define(int layer, std::string_view name) {
  if (layer < 0 || layer >= kCount || name.empty()) return false;
  int existing = NameToLayer(name);
  // Slot 4 may be defined as Water again, but slot 8 may not while slot 4 has it.
  if (existing >= 0 && existing != layer) return false;
  Table()[layer] = std::string(name);
  return true;
}

int Layers::Mask(std::string_view name) {
  int l = NameToLayer(name);
  return l < 0 ? 0 : (1 << l);
}

}  // namespace bistro
