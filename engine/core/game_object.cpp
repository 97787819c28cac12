// GameObject's own methods: adding components, activity, its place among the roots and
// its path, and the lookups of an object by path or by type that saved fields use.
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace bistro {

GameObject::GameObject(World& world, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), world_(&world), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

// Rebuilt from zero, so the bits of a component that has left disappear.
void GameObject::RefreshTriggerHooks() {
  unsigned any = 0;  // the transform (first) takes none
  for (size_t i = 1; i < components_.size(); ++i) any |= components_[i]->triggerHooks();
  triggerHooksAny_ = any;
}

// Takes ownership even when it refuses: the component is then destroyed with the argument and the
// caller gets nullptr. On a template the component is stored but neither registered nor awakened.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component || destroyed_) return nullptr;
  if (dynamic_cast<Transform*>(component.get())) {
    Log::Error("AddComponent: an object has exactly one Transform");
    return nullptr;
  }
  Component* c = component.get();
  c->gameObject_ = this;
  c->creationSeq_ = world_->nextSeq_++;
  components_.push_back(std::move(component));
  if (isTemplate_) return c;
  world_->Register(c);
  if (activeInHierarchy_) {
    world_->Awaken(c);
    // Tested after Awaken, so a component disabled, deactivated or destroyed during it is not
    // enabled.
    if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) world_->EnableComponent(c);
  }
  return c;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A template keeps the new flag, but the world works out no activity for it.
  if (isTemplate_ || destroyed_) return;
  Transform* p = transform_->parent();
  // A root has no parent, so true stands in for the parent's activity.
  world_->RefreshActive(*this, p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::HierarchyChanged() {
  if (isTemplate_ || destroyed_) return;
  world_->RootsChanged(*this);
  Transform* p = transform_->parent();
  world_->RefreshActive(*this, p ? p->gameObject().activeInHierarchy_ : true);
}

int GameObject::RootIndex() const {
  auto& r = world_->roots_;
  // Equals roots_.size() when this object is not in the list.
  return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

int GameObject::sceneId() const { return transform_->root().gameObject().sceneId_; }

std::string GameObject::Path() const {
  std::string p = name;
  // Grows leftwards going up: "Cooker1", "Kitchen/Cooker1", "Level/Kitchen/Cooker1".
  for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

// A null `o` fails both casts and gives an empty path.
std::string ObjectPathOf(const Object* o) {
  if (auto* g = dynamic_cast<const GameObject*>(o)) return g->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().Path();
  return {};
}

// Tries the target, then its GameObject, then that object's components in order, so a GameObject
// can stand for one of its components and a component for its GameObject or a sibling.
Object* FirstOfTypeOn(Object* target, const std::function<bool(Object*)>& isType) {
  if (!target) return nullptr;
  if (isType(target)) return target;
  GameObject* g = dynamic_cast<GameObject*>(target);
  if (!g)
    if (auto* c = dynamic_cast<Component*>(target)) g = &c->gameObject();
  if (!g) return nullptr;
  if (isType(g)) return g;
  for (auto& c : g->components())
    if (isType(c.get())) return c.get();
  return nullptr;
}

}  // namespace bistro
