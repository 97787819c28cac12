// GameObject: a named node of the scene with a Transform and components.
// Objects are owned by their World; refer to them with Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace bistro {

class World;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Turns the object on or off; OnEnable/OnDisable run through the subtree.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  // Templates are loaded assets: never active, never updated; Instantiate copies them.
  bool isTemplate() const { return isTemplate_; }
  bool isDestroyed() const { return destroyed_; }
  int sceneId() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The trigger calls (Component::TriggerHooks bits) that some component here takes.
  unsigned triggerHooksAny() const { return triggerHooksAny_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) out.push_back(t);
    return out;
  }
  // Depth-first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object, then its parent, and so on.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!includeInactive && !g.activeInHierarchy_ && !g.isTemplate_) continue;
      if (T* c = g.GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // The path from the scene root ("Level/Kitchen/Cooker1").
  std::string Path() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World& world, std::string objectName, bool isTemplate);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) out.push_back(t);
    for (Transform* c : transform_->children()) c->gameObject().CollectInChildren(out, includeInactive);
  }
  void HierarchyChanged();
  int RootIndex() const;

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  void RefreshTriggerHooks();
  unsigned triggerHooksAny_ = 0;  // worked out again as components join the world and leave
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  int sceneId_ = 0;        // roots only; children take their root's
  size_t slot_ = 0;        // index in the world's object list
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace bistro
