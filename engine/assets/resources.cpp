#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_roots.h"
#include "engine/assets/template_loader.h"
#include "engine/core/field_json.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"

namespace bistro {
namespace {

std::vector<std::string>& Errors() {
  static std::vector<std::string> e;
  return e;
}
std::function<void(const std::string&)>& Fatal() {
  static std::function<void(const std::string&)> f;
  return f;
}

}  // namespace

std::vector<GameObject*> AssetCache::LoadAll(const std::string& name, std::vector<std::string>& errors) {
  if (auto it = cache_.find(name); it != cache_.end()) {
    std::vector<GameObject*> out;
    for (auto& r : it->second)
      if (GameObject* g = r.Get()) out.push_back(g);
    if (out.size() == it->second.size()) return out;
  }
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    errors.push_back(name + ".json: the template contains itself");
    return {};
  }
  if (!AssetRoots::IsSafeName(name)) {
    errors.push_back("\"" + name + "\": not an asset name (relative path without \"..\")");
    return {};
  }
  auto file = AssetRoots::Resolve(name);
  if (!file) {
    errors.push_back(name + ".json: missing template (not under any asset root)");
    return {};
  }
  std::ifstream in(*file);
  std::stringstream text;
  text << in.rdbuf();
  JsonParse parsed = ParseJson(text.str());
  if (!parsed.syntaxError.empty()) {
    errors.push_back(*file + ": " + parsed.syntaxError);
    return {};
  }
  for (const JsonTooDeep& deep : parsed.tooDeep) {
    std::string path;
    for (const std::string& n : deep.names) path += (path.empty() ? "" : "/") + n;
    errors.push_back(*file + ": " + (path.empty() ? std::string("(root)") : path) + ": " + JsonTooDeepText());
  }
  if (!parsed.tooDeep.empty()) return {};
  const Json& json = parsed.value;
  ++parsedFiles_;
  loading_.push_back(name);
  World* world = World::Current();
  TemplateLoader loader(*world, [this](const std::string& n, std::vector<std::string>& e) { return Load(n, e); });
  loader.SetReferenceSource([this](const std::string& n, std::vector<std::string>& e) { return LoadReference(n, e); },
                            [this, name](const std::vector<GameObject*>& built) { built_[name] = built; });
  std::vector<GameObject*> roots = loader.Load(json, *file, errors);
  built_.erase(name);
  loading_.pop_back();
  if (roots.empty()) return {};
  auto& refs = cache_[name];
  refs.clear();
  for (GameObject* r : roots) refs.push_back(r);
  return roots;
}

GameObject* AssetCache::Load(const std::string& name, std::vector<std::string>& errors) {
  std::vector<GameObject*> all = LoadAll(name, errors);
  if (all.empty()) return nullptr;
  if (all.size() > 1) {
    errors.push_back(name + ".json: a template file holds exactly one top-level object");
    return nullptr;
  }
  return all[0];
}

GameObject* AssetCache::LoadReference(const std::string& name, std::vector<std::string>& errors) {
  // Checked before Load, which would refuse a name still in loading_. If A refers to B and B back
  // to A, B gets A's built root here.
  if (auto it = built_.find(name); it != built_.end()) {
    if (it->second.size() == 1) return it->second[0];
    errors.push_back(name + ".json: a template file holds exactly one top-level object");
    return nullptr;
  }
  return Load(name, errors);
}

GameObject* Resources::Load(const std::string& name) {
  World* world = World::Current();
  if (!world) return nullptr;
  std::vector<std::string> errors;
  GameObject* g = world->GetSystem<AssetCache>().Load(name, errors);
  // Replaced on success as well, so old messages do not linger.
  Errors() = errors;
  // A missing file is an answer (callers may probe); a broken one is fatal.
  if (!g && AssetRoots::Resolve(name)) ReportFatal(errors);
  return g;
}

const std::vector<std::string>& Resources::LastErrors() { return Errors(); }

void Resources::SetFatalHandler(std::function<void(const std::string&)> handler) { Fatal() = std::move(handler); }

void Resources::ReportFatal(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& e : errors) {
    Log::Error(e);
    all += e + "\n";
  }
  if (Fatal()) Fatal()(all);
}

}  // namespace bistro
