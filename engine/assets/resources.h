// Templates by name ("Levels/Level1", "Stations/Cooker"), parsed once per world.
// A missing asset gives nullptr and a message in LastErrors(). A broken one also
// logs every message and calls the fatal-asset handler (the program exits with code 2).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bistro {

class AssetCache : public WorldSystem {
 public:
  GameObject* Load(const std::string& name, std::vector<std::string>& errors);
  // Every top-level object of a file (scene files hold many).
  std::vector<GameObject*> LoadAll(const std::string& name, std::vector<std::string>& errors);
  int parsedFiles() const { return parsedFiles_; }

 private:
  std::map<std::string, std::vector<Ref<GameObject>>> cache_;
  // A reference may name a file whose objects are built and whose own references are being resolved.
  GameObject* LoadReference(const std::string& name, std::vector<std::string>& errors);

  std::vector<std::string> loading_;  // names being loaded now: a template that contains itself is refused
  std::map<std::string, std::vector<GameObject*>> built_;  // of those, the ones whose objects exist
  int parsedFiles_ = 0;
};

class Resources {
 public:
  static GameObject* Load(const std::string& name);
  template <class T>
  static T* Load(const std::string& name) {
    GameObject* g = Load(name);
    return g ? g->GetComponent<T>() : nullptr;
  }
  static const std::vector<std::string>& LastErrors();

  // Called with the whole message when an asset is broken; default: log only.
  static void SetFatalHandler(std::function<void(const std::string&)> handler);
  static void ReportFatal(const std::vector<std::string>& errors);
};

}  // namespace bistro
