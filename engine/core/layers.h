// The table of named layers (32 slots), as the scenes name them.
#pragma once

#include <string>
#include <string_view>

namespace bistro {

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);  // "" for an unnamed slot
  // Names slot `layer`; false if the slot is out of range or the name is taken by another slot.
  static bool Define(int layer, std::string_view name);
  static int Mask(std::string_view name);  // bit of the layer, 0 when unknown
};

}  // namespace bistro
