/*
 * Turns JSON into gravity, a matrix of layers that ignore each other, and named layer slots.
 * ReadPhysicsSettings loads and parses the text, then hands the value to ApplyPhysicsSettings,
 * which runs one reader for each known key it finds. A bad entry is reported and skipped while the
 * rest still applies, and it makes the final result false. Gravity and matrix land in the caller's
 * settings, but names go into the shared table behind Layers, so they stay defined even when the
 * result is false.
 */
#include "engine/physics/physics_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_parse.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace bistro {
namespace {

// Each rejection goes to `errors` when the caller collects them, else to the log.
void Reject(std::vector<std::string>* errors, const std::string& text) {
  if (errors)
    errors->push_back(text);
  else
    Log::Error(text);
}

// A layer given by name or by slot number; -1 (after logging) when it is neither.
int LayerOf(const nlohmann::json& v, const std::string& where, std::vector<std::string>* errors) {
  if (v.is_string()) {
    int l = Layers::NameToLayer(v.get<std::string>());
    if (l < 0) Reject(errors, where + ": \"" + v.get<std::string>() + "\" is not a defined layer name");
    return l;
  }
  if (v.is_number_integer()) {
    // Read as long long so that a number too big for an int is still seen as out of range:
    // 4294967304 cut down to 32 bits would pass as layer 8.
    long long l = v.get<long long>();
    if (l >= 0 && l < Layers::kCount) return static_cast<int>(l);
  }
  Reject(errors, where + ": " + v.dump() + " is not a layer (a layer name or a number 0..31)");
  return -1;
}

bool ReadGravity(const nlohmann::json& v, const std::string& where, Vector3& out, std::vector<std::string>* errors) {
  if (v.is_array() && v.size() == 3) {
    Vector3 g;
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
      ok = ok && v[static_cast<size_t>(i)].is_number();
      // Reading a string as a float would throw, so the value is read only after the type test.
      if (ok) g[i] = v[static_cast<size_t>(i)].get<float>();
      // A number such as 1e39 is valid JSON but too big for a float.
      ok = ok && std::isfinite(g[i]);
    }
    if (ok) {
      out = g;
      return true;
    }
  }
  Reject(errors, where + ": " + v.dump() + " is not a gravity vector [x, y, z]; kept the default");
  return false;
}

bool ReadLayers(const nlohmann::json& v, const std::string& where, std::vector<std::string>* errors) {
  if (!v.is_object()) {
    Reject(errors, where + ": expected an object of layer names to numbers, found " + v.dump());
    return false;
  }
  bool clean = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string at = where + "." + it.key();
    const auto& n = it.value();
    if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() >= Layers::kCount) {
      Reject(errors, at + ": " + n.dump() + " is not a layer number 0..31; the name is not defined");
      clean = false;
      continue;
    }
    int slot = static_cast<int>(n.get<long long>());
    if (it.key().empty() || !Layers::Define(slot, it.key())) {
      Reject(errors, at + ": cannot name layer " + std::to_string(slot) + " \"" + it.key() +
                 "\" (the name is empty or already names layer " +
                 std::to_string(Layers::NameToLayer(it.key())) + ")");
      clean = false;
    }
  }
  return clean;
}

bool ReadIgnore(const nlohmann::json& v, const std::string& where, LayerMatrix& matrix,
                std::vector<std::string>* errors) {
  if (!v.is_array()) {
    Reject(errors, where + ": expected a list of [layer, layer] pairs, found " + v.dump());
    return false;
  }
  bool clean = true;
  for (size_t i = 0; i < v.size(); ++i) {
    // With physics.json as the source, the third pair is reported as "physics.json: ignore[2]".
    const std::string at = where + "[" + std::to_string(i) + "]";
    const auto& p = v[i];
    if (!p.is_array() || p.size() != 2) {
      Reject(errors, at + ": " + p.dump() + " is not a pair [layer, layer]; skipped");
      clean = false;
      continue;
    }
    // Both sides are looked up before the test, so a pair with two bad layers gets both messages.
    int a = LayerOf(p[0], at, errors);
    int b = LayerOf(p[1], at, errors);
    if (a < 0 || b < 0) {
      clean = false;
      continue;
    }
    matrix.Ignore(a, b, true);
  }
  return clean;
}

}  // namespace

bool ApplyPhysicsSettings(const nlohmann::json& j, const std::string& source, PhysicsSettings& settings,
                          std::vector<std::string>* errors) {
  if (!j.is_object()) {
    Reject(errors, source + ": expected a JSON object; physics settings keep their defaults");
    return false;
  }
  bool clean = true;
  // Layers first: the ignore list may name them.
  if (j.contains("layers")) clean = ReadLayers(j["layers"], source + ": layers", errors) && clean;
  // The reader stands to the left of &&: with clean first, an earlier rejection would keep it from
  // running.
  if (j.contains("gravity")) clean = ReadGravity(j["gravity"], source + ": gravity", settings.gravity, errors) && clean;
  if (j.contains("ignore")) {
    // The list fills a fresh matrix, so it replaces the pairs that settings held before; good
    // pairs stay in even when others are rejected.
    LayerMatrix matrix;
    clean = ReadIgnore(j["ignore"], source + ": ignore", matrix, errors) && clean;
    settings.matrix = matrix;
  }
  // An unknown key is only a warning: it goes to the log, not to errors, and leaves the result as
  // it is.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "layers" && it.key() != "gravity" && it.key() != "ignore")
      Log::Warn(source + ": unknown key \"" + it.key() + "\" ignored");
  return clean;
}

bool ReadPhysicsSettings(const std::string& path, PhysicsSettings& settings, std::vector<std::string>* errors) {
  std::ifstream in(path);
  if (!in) {
    Reject(errors, path + ": cannot be opened; physics settings keep their defaults");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  JsonParse parsed = ParseJson(text.str());
  if (!parsed.syntaxError.empty()) {
    Reject(errors, path + ": not valid JSON (" + parsed.syntaxError + "); physics settings keep their defaults");
    return false;
  }
  if (!parsed.tooDeep.empty()) {
    Reject(errors, path + ": " + JsonTooDeepText() + "; physics settings keep their defaults");
    return false;
  }
  return ApplyPhysicsSettings(parsed.value, path, settings, errors);
}

}  // namespace bistro
