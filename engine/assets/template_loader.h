// Builds template trees from the JSON object format of prefab, level and scene files:
//
//   { "name": "Cooker", "active": true, "tag": "Untagged", "layer": "Default",
//     "position": [0,0,4], "rotation": [0,180,0], "scale": [1,1,1],
//     "components": [ { "type": "BoxCollider", "enabled": true, "size": [2,1,3] } ],
//     "children": [ ... ] }
//
// "prefab": "Stations/Cooker" makes the object a copy of that template; the
// object's own keys then override it: a component entry whose type the copy
// already has (the n-th entry of a type matches the n-th such component)
// changes that component's fields, other entries add components; a child entry
// named like a child of the copy changes that child (and "rename": "New"
// gives it another name, as two copies' children need when saved progress is
// keyed by their names), others add children.
//
// References (read through each component's field list) are resolved once the
// whole file is built: "Kitchen/Cooker1/RawPile" from the file's root object,
// "/Root/Path" from the top-level objects of the file, "." for the root itself,
// "./Path" from the nearest object at or above the one that names it which
// carries "prefab" (so an override inside a copy points into that copy:
// "./Bay"), or from the file's root where there is none; "prefab:Path" for
// another template. One children list may override a child of a copy only
// once (a second entry with the same name is refused). Names make paths and saved
// keys: a name may not be empty, start with a digit or hold NUL, "/" or "..", and
// no two children of one object (nor two top-level objects) share one. Every error
// names the file, the object path and the field; a file with any error yields nothing.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/core/world.h"

namespace bistro {

class TemplateLoader {
 public:
  // `loadTemplate(name, errors)` gives the template root of another asset ("prefab:" and "prefab").
  using TemplateSource = std::function<GameObject*(const std::string& name, std::vector<std::string>& errors)>;

  TemplateLoader(World& world, TemplateSource source) : world_(world), source_(std::move(source)) {}

  // "prefab:" references (not "prefab" copies) go to `referenceSource` instead, and `onBuilt`
  // hears the top-level objects once they exist, before references are resolved: two
  // templates may then refer to each other (a dish and its item template).
  using BuiltHook = std::function<void(const std::vector<GameObject*>& roots)>;
  void SetReferenceSource(TemplateSource referenceSource, BuiltHook onBuilt) {
    referenceSource_ = std::move(referenceSource);
    onBuilt_ = std::move(onBuilt);
  }

  // The top-level objects of `json` (one object, an array, or {"objects": [...]}) as templates.
  // On any error: an empty list, every message in `errors`, and nothing left behind.
  std::vector<GameObject*> Load(const Json& json, const std::string& fileLabel, std::vector<std::string>& errors);

 private:
  // The objects a reference may be read from: the file's root and the copy ("./").
  struct Scope {
    GameObject* fileRoot = nullptr;
    GameObject* copyRoot = nullptr;
  };
  struct Pending {
    PendingRef ref;
    std::string where;  // "file: object/path: Type"
    Scope scope;
  };

  GameObject* Build(const Json& o, Transform* parent, const std::string& parentPath, Scope scope);
  void Apply(const Json& o, GameObject& node, bool isCopy, const std::string& path, Scope scope);
  void ApplyComponents(const Json& list, GameObject& node, bool isCopy, const std::string& path, Scope scope);
  void ApplyChildren(const Json& list, GameObject& node, bool isCopy, const std::string& path, Scope scope);
  void ResolveAll();
  GameObject* LookUp(const std::string& path, Scope scope);
  void Error(const std::string& path, const std::string& message);

  World& world_;
  TemplateSource source_;
  TemplateSource referenceSource_;
  BuiltHook onBuilt_;
  std::string file_;
  std::vector<std::string>* errors_ = nullptr;
  std::vector<GameObject*> roots_;
  std::vector<Pending> pending_;
};

}  // namespace bistro
