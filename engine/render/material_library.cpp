/*
 * Turns a JSON object of named materials into Material values held by name. LoadFile parses the
 * file and hands the root to LoadJson, which starts each entry from a default Material and passes
 * it with a MaterialReader through MaterialFields. Problems are appended to the caller's error
 * list, and any of them makes the result false.
 */
#include "engine/render/material_library.h"

#include <fstream>
#include <set>

#include "engine/core/field_json.h"

namespace bistro {

const std::vector<std::pair<MaterialPattern, const char*>>& EnumNames<MaterialPattern>::Table() {
  static const std::vector<std::pair<MaterialPattern, const char*>> table = {{MaterialPattern::None, "none"},
                                                                             {MaterialPattern::Stripes, "stripes"},
                                                                             {MaterialPattern::Tiles, "tiles"},
                                                                             {MaterialPattern::Checker, "checker"}};
  return table;
}

namespace {

class MaterialReader {
 public:
  MaterialReader(const Json& object, std::string where, std::vector<std::string>& errors)
      : object_(object), where_(std::move(where)), errors_(errors) {}

  // Called once per field by MaterialFields. The name is noted even when the entry lacks it, since
  // CheckUnknown compares the entry's keys against the full set.
  template <class F>
  void operator()(const char* name, F& field) {
    known_.insert(name);
    auto it = object_.find(name);
    if (it == object_.end()) return;
    std::string expected;
    // Read into a copy, so a value refused halfway leaves the field at its default.
    F value = field;
    if (json_field::Codec<F>::Read(*it, value, expected))
      field = value;
    else
      Fail(std::string("field \"") + name + "\": expected " + expected + ", got " + it->dump());
  }
  // Must run after MaterialFields: before that known_ is empty and every key would be reported.
  void CheckUnknown() {
    for (auto& [key, value] : object_.items())
      if (!known_.count(key)) Fail("unknown field \"" + key + "\"");
  }
  bool ok() const { return ok_; }

 private:
  void Fail(const std::string& what) {
    errors_.push_back(where_ + ": " + what);
    ok_ = false;
  }
  const Json& object_;
  std::string where_;
  std::vector<std::string>& errors_;
  std::set<std::string> known_;
  bool ok_ = true;
};

// A field of Material missing from this list is reported as unknown when a file sets it.
template <class V>
void MaterialFields(Material& m, V& v) {
  v("color", m.color);
  v("roughness", m.roughness);
  v("rim", m.rim);
  v("pattern", m.pattern);
  v("patternColor", m.patternColor);
  v("patternScale", m.patternScale);
  v("bevel", m.bevel);
}

}  // namespace

bool MaterialLibrary::LoadFile(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.push_back(path + ": cannot open the materials file");
    return false;
  }
  Json root = Json::parse(in, nullptr, false);
  if (root.is_discarded()) {
    errors.push_back(path + ": not valid JSON");
    return false;
  }
  return LoadJson(root, path, errors);
}

bool MaterialLibrary::LoadJson(const Json& root, const std::string& fileName, std::vector<std::string>& errors) {
  if (!root.is_object()) {
    errors.push_back(fileName + ": expected an object of materials by name");
    return false;
  }
  bool ok = true;
  for (auto& [name, entry] : root.items()) {
    std::string where = fileName + ": material \"" + name + "\"";
    if (!entry.is_object()) {
      errors.push_back(where + ": expected an object");
      ok = false;
      continue;
    }
    Material m;
    MaterialReader reader(entry, where, errors);
    MaterialFields(m, reader);
    reader.CheckUnknown();
    // A patternScale of -2 is stored as 1, and the load returns false.
    if (m.patternScale <= 0) {
      errors.push_back(where + ": field \"patternScale\" must be above 0");
      m.patternScale = 1;
      ok = false;
    }
    ok = ok && reader.ok();
    // Stored even after a bad field. A name loaded before is replaced whole: fields left out here
    // go back to their defaults, not to the earlier values.
    materials_[name] = m;
  }
  return ok;
}

const Material* MaterialLibrary::Find(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : &it->second;
}

}  // namespace bistro
