#include "engine/assets/template_loader.h"

#include <cctype>
#include <map>

#include "engine/assets/component_registry.h"
#include "engine/core/field_json.h"
#include "engine/core/layers.h"

namespace bistro {
namespace {

const std::set<std::string> kObjectKeys = {"name",  "active",     "tag",      "layer",  "position",
                                           "rotation", "scale", "components", "children", "prefab", "rename"};
// ApplyComponents handles these itself, so they must not be reported as unknown fields.
const std::set<std::string> kComponentLoaderKeys = {"type", "enabled"};

// A name as messages show it: a NUL would cut the line short where it is printed.
std::string Printable(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? Printable(name) : parent + "/" + Printable(name);
}

// Names are the segments of reference paths and of saved keys: why `name` cannot be one, or "".
std::string NameProblem(const std::string& name) {
  if (name.empty()) return "is empty: an object needs a name";
  if (name.find('\0') != std::string::npos) return "holds a NUL character";
  if (name.find('/') != std::string::npos) return "holds \"/\", which separates the names of a path";
  if (name.find("..") != std::string::npos) return "holds \"..\"";
  if (std::isdigit(static_cast<unsigned char>(name[0])))
    return "starts with a digit: saved keys made from it could collide with another's";
  return "";
}

// The names that more than one of `objects` has, each once, in order.
std::vector<std::string> SharedNames(const std::vector<const GameObject*>& objects) {
  std::map<std::string, int> count;
  std::vector<std::string> shared;
  for (const GameObject* o : objects)
    if (++count[o->name] == 2) shared.push_back(o->name);
  return shared;
}

}  // namespace

void TemplateLoader::Error(const std::string& path, const std::string& message) {
  errors_->push_back(file_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + message);
}

std::vector<GameObject*> TemplateLoader::Load(const Json& json, const std::string& fileLabel,
                                              std::vector<std::string>& errors) {
  file_ = fileLabel;
  errors_ = &errors;
  roots_.clear();
  pending_.clear();
  const size_t errorsBefore = errors.size();

  const Json* list = &json;
  Json single;
  if (json.is_object() && json.contains("objects")) {
    list = &json["objects"];
    for (auto it = json.begin(); it != json.end(); ++it)
      if (it.key() != "objects" && it.key() != "name") Error("", "unknown key \"" + it.key() + "\"");
  } else if (json.is_object()) {
    single = Json::array({json});
    list = &single;
  }
  if (!list->is_array()) {
    Error("", "expected an object, an array of objects or {\"objects\": [...]}");
    return {};
  }
  for (const Json& o : *list) {
    GameObject* r = Build(o, nullptr, "", Scope{});
    if (r) roots_.push_back(r);
  }
  for (const std::string& shared : SharedNames({roots_.begin(), roots_.end()}))
    Error("", "more than one top-level object is named \"" + Printable(shared) + "\"; \"/" + Printable(shared) +
                  "\" would be ambiguous");
  if (onBuilt_) onBuilt_(roots_);
  ResolveAll();
  if (errors.size() != errorsBefore) {
    for (GameObject* r : roots_) world_.DestroyImmediate(r);
    roots_.clear();
  }
  return roots_;
}

GameObject* TemplateLoader::Build(const Json& o, Transform* parent, const std::string& parentPath, Scope scope) {
  if (!o.is_object()) {
    Error(parentPath, "an object entry must be a JSON object");
    return nullptr;
  }
  std::string name = "GameObject";
  if (auto it = o.find("name"); it != o.end()) {
    if (!it->is_string())
      Error(parentPath, "name: expected a string");
    else
      name = it->get<std::string>();
  }
  GameObject* node = nullptr;
  bool isCopy = false;
  if (auto it = o.find("prefab"); it != o.end()) {
    if (!it->is_string()) {
      Error(JoinPath(parentPath, name), "prefab: expected a template name");
      return nullptr;
    }
    std::vector<std::string> nested;
    GameObject* src = source_(it->get<std::string>(), nested);
    for (auto& e : nested) errors_->push_back(e);
    if (!src) {
      Error(JoinPath(parentPath, name), "prefab: missing template \"" + it->get<std::string>() + "\"");
      return nullptr;
    }
    node = world_.CloneTemplate(*src, parent);
    isCopy = true;
    if (!o.contains("name")) name = node->name;
  } else {
    node = world_.CreateTemplate(name, parent);
  }
  node->name = name;
  if (o.contains("rename"))
    Error(JoinPath(parentPath, name), "rename: only an entry that changes a child of a copy renames it");
  if (!scope.fileRoot) scope.fileRoot = node;
  if (isCopy || !scope.copyRoot) scope.copyRoot = node;
  Apply(o, *node, isCopy, JoinPath(parentPath, name), scope);
  return node;
}

void TemplateLoader::Apply(const Json& o, GameObject& target, bool isCopy, const std::string& path, Scope scope) {
  GameObject* node = &target;
  const std::string& name = node->name;
  if (std::string why = NameProblem(name); !why.empty()) Error(path, "name \"" + Printable(name) + "\" " + why);

  for (auto it = o.begin(); it != o.end(); ++it)
    if (!kObjectKeys.count(it.key())) Error(path, "unknown key \"" + it.key() + "\"");

  std::string expected;
  if (auto it = o.find("active"); it != o.end()) {
    bool active = true;
    if (json_field::Codec<bool>::Read(*it, active, expected))
      node->SetActive(active);
    else
      Error(path, "active: expected " + expected);
  }
  if (auto it = o.find("tag"); it != o.end()) {
    if (it->is_string())
      node->tag = it->get<std::string>();
    else
      Error(path, "tag: expected a string");
  }
  if (auto it = o.find("layer"); it != o.end()) {
    int layer = it->is_string() ? Layers::NameToLayer(it->get<std::string>()) : -1;
    if (it->is_number_integer()) layer = it->get<int>();
    if (layer < 0 || layer >= Layers::kCount)
      Error(path, "layer: unknown layer " + it->dump());
    else
      node->layer = layer;
  }
  Transform& t = node->transform();
  Vector3 v;
  if (auto it = o.find("position"); it != o.end()) {
    if (json_field::Codec<Vector3>::Read(*it, v, expected))
      t.SetLocalPosition(v);
    else
      Error(path, "position: expected " + expected);
  }
  if (auto it = o.find("rotation"); it != o.end()) {
    if (json_field::Codec<Vector3>::Read(*it, v, expected))
      t.SetLocalEulerAngles(v);
    else
      Error(path, "rotation: expected " + expected);
  }
  if (auto it = o.find("scale"); it != o.end()) {
    if (json_field::Codec<Vector3>::Read(*it, v, expected))
      t.SetLocalScale(v);
    else
      Error(path, "scale: expected " + expected);
  }
  if (auto it = o.find("components"); it != o.end()) {
    if (it->is_array())
      ApplyComponents(*it, *node, isCopy, path, scope);
    else
      Error(path, "components: expected an array");
  }
  if (auto it = o.find("children"); it != o.end()) {
    if (it->is_array())
      ApplyChildren(*it, *node, isCopy, path, scope);
    else
      Error(path, "children: expected an array");
  }
}

void TemplateLoader::ApplyComponents(const Json& list, GameObject& node, bool isCopy, const std::string& path,
                                     Scope scope) {
  std::map<std::string, int> seen;  // entries of each type so far
  for (const Json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Error(path, "components: each entry needs a \"type\" name");
      continue;
    }
    const std::string type = entry["type"].get<std::string>();
    Component* target = nullptr;
    if (type == "Transform") {
      Error(path, "Transform: place, turn and size are the object's own keys");
      continue;
    }
    if (isCopy) {
      int n = seen[type]++;
      for (auto& c : node.components())
        if (type == c->TypeName() && n-- == 0) {
          target = c.get();
          break;
        }
    }
    if (!target) {
      auto made = ComponentRegistry::Global().Create(type);
      if (!made) {
        Error(path, "unknown component type \"" + type + "\"");
        continue;
      }
      target = node.AddComponent(std::move(made));
    }
    const std::string where = file_ + ": " + path;
    if (auto it = entry.find("enabled"); it != entry.end()) {
      if (it->is_boolean())
        target->SetEnabled(it->get<bool>());
      else
        errors_->push_back(where + ": " + type + ".enabled: expected a boolean");
    }
    FieldReader reader(entry, where, type);
    target->ReadFields(reader);
    for (auto& e : reader.errors()) errors_->push_back(e);
    for (auto& k : reader.UnknownKeys(kComponentLoaderKeys)) errors_->push_back(where + ": " + type + ": unknown field \"" + k + "\"");
    for (auto& p : reader.pendingRefs()) pending_.push_back({std::move(p), where + ": " + type, scope});
  }
}

void TemplateLoader::ApplyChildren(const Json& list, GameObject& node, bool isCopy, const std::string& path,
                                   Scope scope) {
  // A child applied twice would be read twice: the second read of a list
  // field would leave the first one's waiting references pointing at freed
  // elements, and one override silently undoing another is a mistake anyway.
  std::set<const GameObject*> overridden;
  for (const Json& entry : list) {
    if (isCopy && entry.is_object() && !entry.contains("prefab") && entry.contains("name") &&
        entry["name"].is_string()) {
      if (Transform* existing = node.transform().Find(entry["name"].get<std::string>());
          existing && existing->parent() == &node.transform()) {
        // Override of a child of the copied template: the same keys, applied to that child.
        GameObject& child = existing->gameObject();
        if (!overridden.insert(&child).second) {
          Error(JoinPath(path, child.name), "children: \"" + child.name +
                                                "\" is overridden twice in one list; merge the two entries");
          continue;
        }
        if (auto rename = entry.find("rename"); rename != entry.end()) {
          if (rename->is_string() && !rename->get<std::string>().empty())
            child.name = rename->get<std::string>();
          else
            Error(JoinPath(path, child.name), "rename: expected a name");
        }
        Apply(entry, child, true, JoinPath(path, child.name), scope);
        continue;
      }
    }
    Build(entry, &node.transform(), path, scope);
  }
  std::vector<const GameObject*> children;
  for (const Transform* c : node.transform().children()) children.push_back(&c->gameObject());
  for (const std::string& shared : SharedNames(children))
    Error(path, "children: more than one is named \"" + Printable(shared) +
                    "\"; paths and saved keys made from it would be ambiguous");
}

GameObject* TemplateLoader::LookUp(const std::string& path, Scope scope) {
  GameObject* fileRoot = scope.fileRoot;
  if (path == "." || path.empty()) return fileRoot;
  if (path.rfind("./", 0) == 0) {
    const std::string rest = path.substr(2);
    if (rest.empty()) return scope.copyRoot;
    Transform* t = scope.copyRoot->transform().Find(rest);
    return t ? &t->gameObject() : nullptr;
  }
  if (path[0] == '/') {
    std::string rest = path.substr(1);
    size_t slash = rest.find('/');
    std::string head = rest.substr(0, slash);
    for (GameObject* r : roots_)
      if (r->name == head) {
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(rest.substr(slash + 1))) return &t->gameObject();
      }
    return nullptr;
  }
  Transform* t = fileRoot->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void TemplateLoader::ResolveAll() {
  for (Pending& p : pending_) {
    const std::string& path = p.ref.path;
    GameObject* target = nullptr;
    const bool templatePath = path.rfind("prefab:", 0) == 0;
    if (templatePath != p.ref.wantsTemplate) {
      errors_->push_back(p.where + "." + p.ref.field + ": \"" + path + "\" is " +
                         (templatePath ? "a template; the field points at an object of this file"
                                       : "an object of this file; the field takes a template (\"prefab:Name\")"));
      continue;
    }
    if (templatePath) {
      std::vector<std::string> nested;
      target = (referenceSource_ ? referenceSource_ : source_)(path.substr(7), nested);
      for (auto& e : nested) errors_->push_back(e);
    } else {
      target = LookUp(path, p.scope);
    }
    if (!target) {
      errors_->push_back(p.where + "." + p.ref.field + ": broken reference \"" + path + "\"");
      continue;
    }
    if (!p.ref.assign(target))
      errors_->push_back(p.where + "." + p.ref.field + ": \"" + path + "\" has no " + p.ref.expected);
  }
  pending_.clear();
}

}  // namespace bistro
