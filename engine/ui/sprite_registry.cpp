/*
 * Builds sprite definitions from JSON and keeps them by name. LoadFile() reads and parses a file
 * and hands the document to LoadJson(), which passes each entry to ReadSprite() and stores the
 * good ones with Add(). A Reader gathers the first problem of an entry or layer, and any problem
 * drops that whole sprite while the others still load. Messages go to the caller's list or to the
 * log through Report().
 */
#include "engine/ui/sprite_registry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/field_json.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "engine/ui/utf8.h"

namespace bistro {

const std::vector<std::pair<ui::SpriteShape, const char*>>& EnumNames<ui::SpriteShape>::Table() {
  using ui::SpriteShape;
  // A new shape needs an entry here, or SpriteShapeName() returns "?" for it.
  static const std::vector<std::pair<SpriteShape, const char*>> t = {
      {SpriteShape::Rect, "rect"},         {SpriteShape::RoundedRect, "roundedRect"},
      {SpriteShape::Circle, "circle"},     {SpriteShape::Ring, "ring"},
      {SpriteShape::Triangle, "triangle"}, {SpriteShape::Star, "star"},
      {SpriteShape::Heart, "heart"},       {SpriteShape::Coin, "coin"},
      {SpriteShape::Diamond, "diamond"},   {SpriteShape::Dome, "dome"},
      {SpriteShape::Trapezoid, "trapezoid"}, {SpriteShape::Capsule, "capsule"}};
  return t;
}

namespace ui {
namespace {

// Counted in code points, not bytes. The message in ReadSprite() spells the number out, so change
// both together.
constexpr int kMostGlyphChars = 4;

// Must match the keys Reader::Layer() reads: a key missing here is rejected as unknown before its
// value can count.
const std::set<std::string>& LayerKeys() {
  static const std::set<std::string> keys = {"shape",  "color",  "box",       "rotation", "outline",
                                             "outlineWidth", "corner", "thickness", "taper", "inner"};
  return keys;
}
// Keys that describe the sprite as a whole and so may stand beside "layers". Together with
// LayerKeys() they make up what an entry may contain.
const std::set<std::string>& SpriteOnlyKeys() {
  static const std::set<std::string> keys = {"layers", "glyph", "glyphColor", "glyphScale", "image", "size"};
  return keys;
}

// Collects the first problem of an entry; reading stops mattering once one is found.
struct Reader {
  std::string problem;

  // Later problems are dropped, so callers can go on checking without hiding the first cause.
  bool Fail(std::string p) {
    if (problem.empty()) problem = std::move(p);
    return false;
  }
  template <class F>
  void Get(const Json& obj, const char* key, F& out) {
    auto it = obj.find(key);
    // An absent key is no error; the field keeps its default.
    if (it == obj.end()) return;
    std::string expected;
    // Decoding into a copy leaves the field untouched when the value is refused.
    F value = out;
    if (!json_field::Codec<F>::Read(*it, value, expected)) {
      Fail(std::string("\"") + key + "\" should be " + expected);
      return;
    }
    if constexpr (std::is_floating_point_v<F>) {
      if (!std::isfinite(value)) {
        Fail(std::string("\"") + key + "\" should be a finite number");
        return;
      }
    }
    out = value;
  }
  // Gives a layer only if this Reader has recorded no problem at all, so each layer needs a fresh
  // Reader.
  std::optional<SpriteLayer> Layer(const Json& obj, const std::set<std::string>& allowed) {
    for (auto& [key, value] : obj.items())
      if (!allowed.count(key)) Fail("unknown key \"" + key + "\"");
    SpriteLayer layer;
    if (!obj.contains("shape")) {
      Fail("a layer needs a \"shape\"");
      return std::nullopt;
    }
    Get(obj, "shape", layer.shape);
    Get(obj, "color", layer.color);
    Get(obj, "box", layer.box);
    Get(obj, "rotation", layer.rotation);
    Get(obj, "outline", layer.outline);
    Get(obj, "outlineWidth", layer.outlineWidth);
    Get(obj, "corner", layer.corner);
    Get(obj, "thickness", layer.thickness);
    Get(obj, "taper", layer.taper);
    Get(obj, "inner", layer.inner);
    // An outline colour given alone gets this width; a width written in the entry, even 0, is
    // kept.
    if (obj.contains("outline") && !obj.contains("outlineWidth")) layer.outlineWidth = 0.05f;
    // z and w hold the box's width and height.
    if (layer.box.z <= 0 || layer.box.w <= 0) Fail("\"box\" needs a positive width and height");
    if (layer.outlineWidth < 0) Fail("\"outlineWidth\" must not be negative");
    if (!problem.empty()) return std::nullopt;
    return layer;
  }
};

// Returns either a complete definition or nothing with `problem` set, never a partly read sprite.
std::optional<SpriteDef> ReadSprite(const std::string& name, const Json& entry, std::string& problem) {
  Reader r;
  SpriteDef def;
  def.name = name;
  if (!entry.is_object()) {
    problem = "should be an object";
    return std::nullopt;
  }
  std::set<std::string> allowed = SpriteOnlyKeys();
  allowed.insert(LayerKeys().begin(), LayerKeys().end());
  for (auto& [key, value] : entry.items())
    if (!allowed.count(key)) r.Fail("unknown key \"" + key + "\"");

  const bool hasShape = entry.contains("shape");
  const bool hasLayers = entry.contains("layers");
  if (hasShape && hasLayers) r.Fail("has both \"shape\" and \"layers\"");
  if (hasLayers) {
    for (auto& [key, value] : entry.items())
      if (LayerKeys().count(key)) r.Fail("\"" + key + "\" belongs inside a layer when \"layers\" is given");
    // The contains() test above matters: operator[] on a const object must not be used with a
    // missing key.
    const Json& layers = entry["layers"];
    if (!layers.is_array() || layers.empty()) {
      r.Fail("\"layers\" should be a non-empty array of layer objects");
    } else {
      for (size_t i = 0; i < layers.size() && r.problem.empty(); ++i) {
        if (!layers[i].is_object()) {
          r.Fail("layers[" + std::to_string(i) + "] should be an object");
          break;
        }
        // A separate Reader lets the layer's own message be prefixed with its index, as in
        // layers[1]: "box" needs a positive width and height.
        Reader lr;
        if (auto layer = lr.Layer(layers[i], LayerKeys()))
          def.layers.push_back(*layer);
        else
          r.Fail("layers[" + std::to_string(i) + "]: " + lr.problem);
      }
    }
  } else if (hasShape) {
    // The short form puts one layer's keys directly in the entry. They are copied out first
    // because Layer() would reject "glyph", "size" and the other sprite-wide keys as unknown.
    Json only = Json::object();
    for (auto& [key, value] : entry.items())
      if (LayerKeys().count(key)) only[key] = value;
    Reader lr;
    if (auto layer = lr.Layer(only, LayerKeys())) def.layers.push_back(*layer);
    else r.Fail(lr.problem);
  }
  r.Get(entry, "glyph", def.glyph);
  r.Get(entry, "glyphColor", def.glyphColor);
  r.Get(entry, "glyphScale", def.glyphScale);
  r.Get(entry, "image", def.image);
  r.Get(entry, "size", def.size);
  int chars = 0;
  // NextCodePoint() advances i past one character, so a two-byte letter counts once.
  for (size_t i = 0; i < def.glyph.size(); ++chars) NextCodePoint(def.glyph, i);
  if (chars > kMostGlyphChars) r.Fail("\"glyph\" should be at most 4 characters");
  if (def.size.x <= 0 || def.size.y <= 0) r.Fail("\"size\" needs a positive width and height");
  // A glyph alone is not enough; it needs a layer or an image with it.
  if (def.layers.empty() && def.image.empty() && r.problem.empty()) r.Fail("needs a \"shape\", \"layers\" or an \"image\"");
  if (!r.problem.empty()) {
    problem = r.problem;
    return std::nullopt;
  }
  return def;
}

}  // namespace

const char* SpriteShapeName(SpriteShape shape) {
  for (auto& [value, name] : EnumNames<SpriteShape>::Table())
    if (value == shape) return name;
  return "?";
}

SpriteRegistry& SpriteRegistry::Global() {
  // Created on the first call and shared by every caller after that.
  static SpriteRegistry registry;
  return registry;
}

namespace {

// What leaves something out goes to `errors` when the caller collects them, else to the log.
void Report(std::vector<std::string>* errors, LogLevel level, const std::string& text) {
  if (errors)
    errors->push_back(text);
  else if (level == LogLevel::Error)
    Log::Error(text);
  else
    Log::Warn(text);
}

}  // namespace

// Returns the number of sprites loaded. An unreadable, malformed or too deeply nested file gives 0
// and leaves the registry as it was.
int SpriteRegistry::LoadFile(const std::string& path, std::vector<std::string>* errors) {
  std::ifstream in(path);
  if (!in) {
    Report(errors, LogLevel::Error, "sprites: cannot read " + path);
    return 0;
  }
  std::stringstream text;
  text << in.rdbuf();
  JsonParse parsed = ParseJson(text.str());
  if (!parsed.syntaxError.empty()) {
    Report(errors, LogLevel::Error, "sprites: " + path + " is not valid JSON: " + parsed.syntaxError);
    return 0;
  }
  if (!parsed.tooDeep.empty()) {
    const std::vector<std::string>& keys = parsed.tooDeep[0].keys;
    // Two keys are enough to find the entry: for something deep inside burger's layers they are
    // "sprites" and "burger". The min() covers a path with fewer keys.
    Report(errors, LogLevel::Error, "sprites: " + path + ": " +
                                        JsonKeyPath({keys.begin(), keys.begin() + std::min<size_t>(2, keys.size())}) +
                                        ": " + JsonTooDeepText());
    return 0;
  }
  return LoadJson(parsed.value, path, errors);
}

// `source` is used only in messages. The result counts the entries stored, including those that
// replace a sprite loaded earlier.
int SpriteRegistry::LoadJson(const Json& document, std::string_view source, std::vector<std::string>* errors) {
  const std::string where(source);
  if (!document.is_object() || !document.contains("sprites") || !document["sprites"].is_object()) {
    Report(errors, LogLevel::Error, "sprites: " + where + " should be an object with a \"sprites\" object");
    return 0;
  }
  for (auto& [key, value] : document.items())
    if (key != "sprites") Log::Warn("sprites: " + where + ": unknown top-level key \"" + key + "\" ignored");
  int loaded = 0;
  for (auto& [name, entry] : document["sprites"].items()) {
    std::string problem;
    if (name.empty()) {
      Report(errors, LogLevel::Warn, "sprites: " + where + ": a sprite with an empty name is left out");
      continue;
    }
    if (auto def = ReadSprite(name, entry, problem)) {
      Add(std::move(*def));
      ++loaded;
    } else {
      Report(errors, LogLevel::Warn, "sprites: " + where + ": sprite \"" + name + "\": " + problem + "; left out");
    }
  }
  return loaded;
}

// A definition with the same name is replaced, so the later load wins.
void SpriteRegistry::Add(SpriteDef def) {
  std::string name = def.name;
  sprites_[name] = std::move(def);
}

// Null means the name is unknown. Otherwise the pointer leads into the registry's own storage,
// which keeps ownership.
const SpriteDef* SpriteRegistry::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

// The names are copies, so the list stays valid when the registry changes afterwards.
std::vector<std::string> SpriteRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, def] : sprites_) out.push_back(name);
  return out;
}

}  // namespace ui
}  // namespace bistro
