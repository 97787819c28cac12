// Materials by name, from assets/data/materials.json:
//
//   { "FloorTiles": { "color": "#fbe7d6", "roughness": 0.9, "pattern": "checker",
//                     "patternColor": "#f4d2bd", "patternScale": 1.0 }, ... }
//
// Every field is optional. A bad entry or field is reported (file, material,
// field) and skipped; the rest of the file still loads.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/math/math.h"

namespace bistro {

enum class MaterialPattern { None, Stripes, Tiles, Checker };

template <>
struct EnumNames<MaterialPattern> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<MaterialPattern, const char*>>& Table();
};

struct Material {
  Color color{1, 1, 1, 1};
  float roughness = 0.7f;       // 0 glossy .. 1 chalky: the size and strength of the highlight
  float rim = 0.25f;            // light on the silhouette, the soft toy look
  MaterialPattern pattern = MaterialPattern::None;
  Color patternColor{0.9f, 0.9f, 0.9f, 1};
  float patternScale = 1;       // world units per tile or stripe
  float bevel = 0.06f;          // rounded-edge look of boxes, world units (0: sharp)
};

class MaterialLibrary {
 public:
  // Adds the materials of the file; false when anything in it was wrong (the good ones still load).
  bool LoadFile(const std::string& path, std::vector<std::string>& errors);
  bool LoadJson(const Json& root, const std::string& fileName, std::vector<std::string>& errors);

  const Material* Find(const std::string& name) const;
  void Set(const std::string& name, const Material& material) { materials_[name] = material; }
  size_t size() const { return materials_.size(); }

 private:
  std::map<std::string, Material> materials_;
};

}  // namespace bistro
