/*
 * Owns the game objects, their components and the scenes, and runs the frame. New objects come
 * from NewObject or CloneTree, Register enters components in the lists of their frame hooks, and
 * RefreshActive leads them through Awake and OnEnable and queues them for Start. Step advances the
 * clocks, then drives systems, physics steps, starts, updates, invokes and routines in a fixed
 * order. Destroy just queues an id; DestroyNow does the work and leaves null holes for
 * CompactLists to close, so passes over the lists keep their places when objects die in callbacks.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

namespace bistro {

namespace {
// An object that is neither a component nor a game object, or a null one, counts as active.
bool OwnerActive(Object* o) {
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().activeInHierarchy();
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->activeInHierarchy();
  return true;
}
}  // namespace

World::World() : invokes_(OwnerActive) {
  // Worlds may nest: the one current before is remembered and put back at teardown.
  previous_ = current_;
  current_ = this;
  scenes_[kPersistentScene] = {"DontDestroyOnLoad"};
  activeScene_ = CreateScene("Untitled");
}

// The order matters: objects go before the systems, because DestroyNow still reports to systems_,
// and the free slots are renumbered after the objects are gone. The statics are reset last, when
// no OnDestroy is left to change them.
World::~World() {
  routines_.StopEverything();
  // Components see OnDisable/OnDestroy as on any destroy; roots first, then what is left (templates).
  for (GameObject* r : std::vector<GameObject*>(roots_)) DestroyNow(r);
  for (auto& o : objects_)
    if (o && !o->destroyed_ && !o->transform_->parent()) DestroyNow(o.get());
  objects_.clear();
  systems_.clear();
  Object::RenumberFreeSlots();
  StaticState::ResetAll();
  // If a newer world is current by now, it stays so.
  if (current_ == this) current_ = previous_;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, Transform* parent, bool isTemplate) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), isTemplate));
  GameObject* g = go.get();
  // The object's place in objects_, so that DestroyNow can free it without a search; CompactLists
  // rewrites it when objects move.
  g->slot_ = objects_.size();
  objects_.push_back(std::move(go));
  auto t = std::make_unique<Transform>();
  t->gameObject_ = g;
  t->creationSeq_ = nextSeq_++;
  t->awoken_ = true;
  g->transform_ = t.get();
  // The Transform takes index 0 and counts as awoken from the start, which is why the component
  // loops below begin at 1.
  g->components_.push_back(std::move(t));
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
  }
  return g;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  if (parent && parent->gameObject().isTemplate_) {
    Log::Error("CreateGameObject: a live object cannot be created under a template; use CreateTemplate");
    parent = nullptr;
  }
  GameObject* g = NewObject(std::move(name), parent, false);
  if (!parent) {
    // The scene is recorded on roots; Roots and UnloadScene read it there, and children go with
    // their root.
    g->sceneId_ = activeScene_;
    roots_.push_back(g);
  }
  RefreshActive(*g, parent ? parent->gameObject().activeInHierarchy_ : true);
  return g;
}

GameObject* World::CreateTemplate(std::string name, Transform* parent) {
  if (parent && !parent->gameObject().isTemplate_) {
    Log::Error("CreateTemplate: the parent of a template object must be a template");
    parent = nullptr;
  }
  // A template is neither put in roots_ nor registered or activated, so creating it runs no Awake
  // or OnEnable. The destructor reaches it through objects_.
  return NewObject(std::move(name), parent, true);
}

// Builds the objects and empty components of the copy, parents before children, and notes each
// pair of source and copy in map. The fields are still unset, so nothing may be registered or
// awoken until CopyAllFields has run.
GameObject* World::CloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                             std::vector<GameObject*>& made, bool asTemplate) {
  GameObject* g = NewObject(src.name, parent, asTemplate);
  g->tag = src.tag;
  g->layer = src.layer;
  g->activeSelf_ = src.activeSelf_;
  const Transform& st = *src.transform_;
  g->transform_->localPosition_ = st.localPosition_;
  g->transform_->localRotation_ = st.localRotation_;
  g->transform_->localScale_ = st.localScale_;
  g->transform_->Changed();
  map.Add(&src, g);
  map.Add(&st, g->transform_);
  made.push_back(g);
  for (size_t i = 1; i < src.components_.size(); ++i) {
    const Component* sc = src.components_[i].get();
    std::unique_ptr<Component> c = sc->CloneEmpty();
    c->gameObject_ = g;
    c->enabled_ = sc->enabled_;
    c->creationSeq_ = nextSeq_++;
    map.Add(sc, c.get());
    g->components_.push_back(std::move(c));
  }
  for (Transform* child : st.children_) CloneTree(child->gameObject(), g->transform_, map, made, asTemplate);
  return g;
}

GameObject* World::CloneWithFields(const GameObject& original, CloneMap& map, Transform* parent, bool asTemplate) {
  std::vector<GameObject*> made;
  GameObject* root = CloneTree(original, parent, map, made, asTemplate);
  CopyAllFields({&original}, {root}, map);
  return root;
}

// Fields last, so that references anywhere in the copies find their copies.
void World::CopyAllFields(const std::vector<const GameObject*>& originals, const std::vector<GameObject*>& copies,
                          const CloneMap& map) {
  // Walks both trees in step, pairing components and children by index. The copy must still have
  // the same shape as its original, so no callback may run between cloning and this walk.
  std::function<void(const GameObject&, GameObject&)> copy = [&](const GameObject& s, GameObject& d) {
    for (size_t i = 1; i < s.components_.size(); ++i) s.components_[i]->CopyFieldsTo(*d.components_[i], map);
    for (size_t k = 0; k < s.transform_->children_.size(); ++k)
      copy(s.transform_->children_[k]->gameObject(), d.transform_->children_[k]->gameObject());
  };
  for (size_t i = 0; i < originals.size(); ++i) copy(*originals[i], *copies[i]);
}

GameObject* World::CloneTemplate(const GameObject& original, Transform* templateParent) {
  if (templateParent && !templateParent->gameObject().isTemplate_) templateParent = nullptr;
  CloneMap map;
  return CloneWithFields(original, map, templateParent, true);
}

std::vector<GameObject*> World::InstantiateAll(const std::vector<const GameObject*>& originals) {
  // One map serves the whole list, so a reference from one original to another becomes a reference
  // between their copies.
  CloneMap map;
  std::vector<GameObject*> roots, made;
  for (const GameObject* o : originals) roots.push_back(CloneTree(*o, nullptr, map, made, false));
  CopyAllFields(originals, roots, map);
  for (GameObject* r : roots) {
    r->sceneId_ = activeScene_;
    roots_.push_back(r);
    RegisterTree(*r);
  }
  // Activation waits until all the roots are registered, so an Awake in the first copy can already
  // find the others.
  for (GameObject* r : roots)
    if (!r->destroyed_) RefreshActive(*r, true);
  return roots;
}

void World::RegisterTree(GameObject& g) {
  for (size_t i = 1; i < g.components_.size(); ++i) Register(g.components_[i].get());
  for (Transform* c : g.transform_->children_) RegisterTree(c->gameObject());
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  if (original.destroyed_) return nullptr;
  CloneMap map;
  return FinishInstantiate(CloneWithFields(original, map), parent, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  if (original.destroyed_) return nullptr;
  const std::pair<Vector3, Quaternion> place{position, rotation};
  CloneMap map;
  return FinishInstantiate(CloneWithFields(original, map), parent, &place);
}

// The parent is linked after cloning, not during it: a copy placed under its own original would
// otherwise join the children that CloneTree is walking.
GameObject* World::FinishInstantiate(GameObject* root, Transform* parent,
                                     const std::pair<Vector3, Quaternion>* place) {
  if (parent && parent->gameObject().isTemplate_) parent = nullptr;
  if (parent) {
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
    root->transform_->Changed();
  } else {
    root->sceneId_ = activeScene_;
    roots_.push_back(root);
  }
  // Placed before anything of the copy runs.
  if (place) {
    // These are world values, so the parent link must be in place before they are turned into
    // local ones.
    root->transform_->SetPosition(place->first);
    root->transform_->SetRotation(place->second);
  }
  RegisterTree(*root);
  RefreshActive(*root, parent ? parent->gameObject().activeInHierarchy_ : true);
  return root;
}

// Enters the component in one list per frame hook and remembers its place there for Unregister.
// Hooks of value 5, bits 0 and 2, put it in lists 0 and 2.
void World::Register(Component* c) {
  const int order = c->ExecutionOrder();
  const unsigned hooks = c->FrameHooks();
  c->triggerHooks_ = c->TriggerHooks();
  c->gameObject().RefreshTriggerHooks();
  // Unregister looks the list up by this stored order and does not ask ExecutionOrder again.
  c->listBucket_ = order;
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (!(hooks & (1u << h))) continue;
    auto& list = lists_[h][order];
    c->listIndex_[h] = static_cast<int>(list.size());
    list.push_back(c);
  }
  for (auto& s : systems_) s->OnComponentAdded(*c);
}

void World::Unregister(Component* c) {
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (c->listIndex_[h] < 0) continue;
    auto it = lists_[h].find(c->listBucket_);
    if (it != lists_[h].end() && c->listIndex_[h] < static_cast<int>(it->second.size()) &&
        it->second[c->listIndex_[h]] == c) {
      // Nulled, not erased: a pass may be walking this list, and the other components' listIndex_
      // values must stay right.
      it->second[c->listIndex_[h]] = nullptr;
      ++holes_;
    }
    c->listIndex_[h] = -1;
  }
  if (c->startSlot_ >= 0) {
    pendingStart_[c->startSlot_] = nullptr;
    startsDue_ = true;  // the next pass compacts the list
  }
  c->startSlot_ = -1;
}

void World::Awaken(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so an Awake that switches its object off and on does not run a second
  // time.
  c->awoken_ = true;
  c->Awake();
}

void World::EnableComponent(Component* c) {
  if (c->activeAndEnabled_ || c->destroyed_) return;
  c->activeAndEnabled_ = true;
  // A component that has not started gets no updates yet; RunStarts sets this after its Start.
  c->updatable_ = c->started_;
  if (!c->started_) {
    // One that was disabled while waiting still has its slot, so it keeps its place and is not
    // queued twice.
    if (c->startSlot_ < 0) {
      c->startSlot_ = static_cast<int>(pendingStart_.size());
      pendingStart_.push_back(c);
    }
    startsDue_ = true;
  }
  c->OnEnable();
}

void World::DisableComponent(Component* c) {
  if (!c->activeAndEnabled_) return;
  // Cleared before OnDisable, so a second disable from inside the callback returns at once.
  c->activeAndEnabled_ = false;
  c->updatable_ = false;
  c->OnDisable();
}

// Works out the object's activity, runs callbacks if it changed, and passes the result down. An
// object with activeSelf_ true under an inactive parent is inactive, and a template or destroyed
// object is inactive whatever its flags.
void World::RefreshActive(GameObject& go, bool parentActive) {
  bool now = !go.isTemplate_ && !go.destroyed_ && go.activeSelf_ && parentActive;
  bool was = go.activeInHierarchy_;
  go.activeInHierarchy_ = now;
  if (now && !was) {
    invokes_.OwnerActivated(go.id());
    for (size_t i = 1; i < go.components_.size(); ++i) invokes_.OwnerActivated(go.components_[i]->id());
    // Size and activity are read again each round: an Awake or OnEnable may add components or
    // switch the object off, and the remaining ones are then left for the next activation.
    for (size_t i = 1; i < go.components_.size() && go.activeInHierarchy_; ++i) {
      Component* c = go.components_[i].get();
      if (c->destroyed_) continue;
      Awaken(c);
      if (c->enabled_ && go.activeInHierarchy_) EnableComponent(c);
    }
  } else if (!now && was) {
    for (size_t i = 1; i < go.components_.size(); ++i) {
      Component* c = go.components_[i].get();
      // Routines end for good here. Invokes are not cancelled; they hear through OwnerActivated
      // when the owner is back.
      routines_.StopAll(c->id());
      DisableComponent(c);
    }
  }
  // A callback above may have changed the activity again; children follow what holds now.
  std::vector<Transform*> kids = go.transform_->children_;
  // The loop runs on a copy because callbacks may change the children; those that moved to another
  // parent are skipped.
  for (Transform* k : kids)
    if (k->parent_ == go.transform_) RefreshActive(k->gameObject(), go.activeInHierarchy_);
}

// Brings roots_ into line with the parent link. An object that becomes a root joins the active
// scene, whatever scene its old root belonged to; one already listed keeps its scene.
void World::RootsChanged(GameObject& go) {
  auto it = std::find(roots_.begin(), roots_.end(), &go);
  bool isRoot = go.transform_->parent() == nullptr;
  if (isRoot && it == roots_.end()) {
    go.sceneId_ = activeScene_;
    roots_.push_back(&go);
  } else if (!isRoot && it != roots_.end()) {
    roots_.erase(it);
  }
}

// ---------------------------------------------------------------- destroy

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyed_) return;
  if (delay > 0) {
    // The id is stored, not the pointer, since the object may be gone by then. At time 5 a delay
    // of 2 makes it due at 7.
    delayedDestroys_.push_back({object->id(), Time::timeAsDouble + delay});
    return;
  }
  // Repeated calls queue the object once. A delayed destroy does not set this flag, so a call
  // without delay still takes effect first.
  if (object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object->id());
}

void World::Destroy(Component* component, float delay) {
  if (!component || component->destroyed_) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("Destroy: a Transform goes with its object; destroy the GameObject");
    return;
  }
  if (delay > 0)
    delayedDestroys_.push_back({component->id(), Time::timeAsDouble + delay});
  else
    destroyQueue_.push_back(component->id());
}

void World::DestroyImmediate(GameObject* object) { DestroyNow(object); }
void World::DestroyImmediate(Component* component) { DestroyNow(component); }

void World::DestroyNow(GameObject* go) {
  if (!go || go->destroyed_) return;
  // Off first: OnDisable through the subtree, routines stopped.
  if (go->activeInHierarchy_) {
    // With its own flag off too, a refresh made during the callbacks still finds the object
    // inactive.
    go->activeSelf_ = false;
    RefreshActive(*go, false);
  }
  std::vector<GameObject*> subtree;
  std::function<void(GameObject&)> collect = [&](GameObject& g) {
    subtree.push_back(&g);
    for (Transform* c : g.transform_->children_) collect(c->gameObject());
  };
  collect(*go);
  // The whole subtree is marked before the first OnDestroy, so a callback that destroys another
  // object of the same subtree returns at once.
  for (GameObject* g : subtree) g->destroyed_ = true;
  for (auto& s : systems_)
    for (GameObject* g : subtree) s->OnObjectDestroyed(*g);
  for (GameObject* g : subtree) {
    for (size_t i = 1; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroyed_ = true;
      invokes_.CancelAll(c->id());
      routines_.StopAll(c->id());
      // Components whose object was never active were not awoken, and get no OnDestroy; the same
      // goes for templates.
      if (c->awoken_) c->OnDestroy();
      Unregister(c);
    }
  }
  if (Transform* p = go->transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go->transform_), sib.end());
    go->transform_->parent_ = nullptr;
    go->transform_->Changed();
  }
  roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
  // Children before parents, so no node outlives the links to it.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    g->transform_->children_.clear();
    // Leaves a null in place, so the slot_ of the other objects stays right until CompactLists.
    objects_[g->slot_].reset();
    ++holes_;
  }
}

void World::DestroyNow(Component* c) {
  if (!c || c->destroyed_) return;
  if (dynamic_cast<Transform*>(c)) return;
  GameObject& g = *c->gameObject_;
  routines_.StopAll(c->id());
  DisableComponent(c);
  c->destroyed_ = true;
  invokes_.CancelAll(c->id());
  if (c->awoken_) c->OnDestroy();
  Unregister(c);
  // The component is still alive here, so systems can read it; the erase below frees it.
  for (auto& s : systems_) s->OnComponentRemoved(*c);
  auto& comps = g.components_;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; }), comps.end());
  g.RefreshTriggerHooks();
}

void World::ProcessDestroys() {
  // After an erase the next entry sits at i, so i moves on only when nothing was removed.
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (countdown::Reached(Time::timeAsDouble, delayedDestroys_[i].due)) {
      destroyQueue_.push_back(delayedDestroys_[i].id);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may queue more destroys; they go in this same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    // An id queued twice, or one whose object already went with its parent, reads as null; both
    // casts then fail and the entry is passed over.
    Object* o = Object::Find(destroyQueue_[i]);
    if (auto* g = dynamic_cast<GameObject*>(o))
      DestroyNow(g);
    else if (auto* c = dynamic_cast<Component*>(o))
      DestroyNow(c);
  }
  destroyQueue_.clear();
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->isTemplate_) return;
  // Like the engine this mirrors: the whole root goes to the persistent scene.
  GameObject& root = object->transform_->root().gameObject();
  // UnloadScene refuses this scene, which is what keeps the root and its children across loads.
  root.sceneId_ = kPersistentScene;
}

// ---------------------------------------------------------------- lookups

GameObject* World::Find(std::string_view nameOrPath) const {
  // "A/B" looks for B below each active root named A, until an active match is found. A plain name
  // matches an active object at any depth, the earliest made first.
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = nameOrPath.substr(0, slash);
    for (GameObject* r : roots_)
      if (r->name == head && r->activeInHierarchy_)
        if (Transform* t = r->transform_->Find(nameOrPath.substr(slash + 1)))
          if (t->gameObject().activeInHierarchy_) return &t->gameObject();
    return nullptr;
  }
  for (auto& o : objects_)
    if (o && !o->destroyed_ && o->activeInHierarchy_ && o->name == nameOrPath) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::Roots(int sceneId) const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    if (r->sceneId_ == sceneId) out.push_back(r);
  return out;
}

int World::ObjectCount() const {
  int n = 0;
  for (auto& o : objects_) n += o && !o->destroyed_ && !o->isTemplate_;
  return n;
}

// ---------------------------------------------------------------- scenes

int World::CreateScene(std::string name) {
  int id = nextScene_++;
  scenes_[id] = {std::move(name)};
  // The new scene becomes the active one, so roots made from now on belong to it.
  activeScene_ = id;
  return id;
}

void World::SetActiveScene(int sceneId) {
  if (scenes_.count(sceneId)) activeScene_ = sceneId;
}

std::string World::SceneName(int sceneId) const {
  auto it = scenes_.find(sceneId);
  return it == scenes_.end() ? std::string() : it->second.name;
}

void World::UnloadScene(int sceneId) {
  if (sceneId == kPersistentScene) return;
  // Roots returns a list of its own, so DestroyNow can take entries out of roots_ during the loop.
  for (GameObject* r : Roots(sceneId)) DestroyNow(r);
  scenes_.erase(sceneId);
  // The last scene left in scenes_ takes over, which is the persistent one if no other remains.
  if (activeScene_ == sceneId) activeScene_ = scenes_.empty() ? kPersistentScene : scenes_.rbegin()->first;
}

// ---------------------------------------------------------------- frame

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys) {
  systemIndex_[type] = sys.get();
  systems_.push_back(std::move(sys));
  // Systems of equal priority keep the order they were added in. Sorting moves the owning
  // pointers, not the systems, so systemIndex_ stays right.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

void World::RunSystems(FramePhase phase) {
  // A system made during the pass (GetSystem re-sorts the list) joins from the next phase on.
  std::vector<WorldSystem*> running;
  running.reserve(systems_.size());
  for (auto& s : systems_) running.push_back(s.get());
  for (WorldSystem* s : running) s->OnPhase(phase, *this);
}

template <class F>
void World::ForEachUpdatable(FrameHook hook, F&& f) {
  for (auto& [order, list] : lists_[hook]) {
    const size_t n = list.size();  // components made during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
      // Read from the list by index each round, since a callback may null an entry or make the
      // vector grow. updatable_ leaves out components that are disabled or not yet started.
      Component* c = list[i];
      if (c && c->updatable_) f(c);
    }
  }
}

void World::RunStarts() {
  // Only an enable makes a waiting component ready: without one (or a removal to compact)
  // since the last pass, a pass would start nobody.
  if (!startsDue_) return;
  // Cleared before the loop, so an enable or removal made by a Start asks for another pass.
  startsDue_ = false;
  // Components made by a Start get theirs in the same pass, in creation order.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    if (c->destroyed_ || c->started_) {
      c->startSlot_ = -1;
      pendingStart_[i] = nullptr;
      continue;
    }
    if (!c->activeAndEnabled_) continue;  // waits for its next enable
    pendingStart_[i] = nullptr;
    c->startSlot_ = -1;
    // Set before the call, so a Start that turns the component off and on again does not queue it
    // a second time.
    c->started_ = true;
    c->Start();
    c->updatable_ = c->activeAndEnabled_ && !c->destroyed_;
  }
  // Closes the gaps in order and renumbers: [null, A, null, B] becomes [A, B] with slots 0 and 1.
  size_t w = 0;
  for (size_t r = 0; r < pendingStart_.size(); ++r) {
    if (!pendingStart_[r]) continue;
    pendingStart_[r]->startSlot_ = static_cast<int>(w);
    pendingStart_[w++] = pendingStart_[r];
  }
  pendingStart_.resize(w);
}

void World::Step(float frameSeconds) {
  // The negated test also catches NaN, which compares false with everything. A bad frame time
  // counts as 0: the frame runs but the clocks stand still.
  if (!(frameSeconds >= 0) || !std::isfinite(frameSeconds)) frameSeconds = 0;
  const float timeScale = std::max(0.0f, Time::timeScale);
  // A frame of 0.5 s at scale 1 is cut to the default maximum of 1/3 s of game time, while the
  // unscaled clocks still advance by 0.5.
  const float scaled = std::min(frameSeconds * timeScale, Time::maximumDeltaTime);

  Time::frameCount++;
  Time::unscaledDeltaTime = frameSeconds;
  Time::deltaTime = scaled;
  Time::unscaledTimeAsDouble += frameSeconds;
  Time::realtimeAsDouble += frameSeconds;
  Time::timeAsDouble += scaled;
  // The sums are kept in double and copied to float, so short frames are not lost to rounding once
  // the total is large.
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
  Time::time = static_cast<float>(Time::timeAsDouble);

  RunSystems(FramePhase::SceneLoad);

  // Physics steps follow game time: none while paused, more in a long frame.
  fixedAccumulator_ += scaled;
  const double step = Time::fixedDeltaTime;
  // A step of 0 or less would make the loop below endless, so no physics step runs then.
  if (step > 0) {
    // With a step of 0.02, 0.05 s in the accumulator runs two steps and leaves 0.01 for the next
    // frame. The 1e-7 lets a step run when rounding leaves the sum a hair short.
    while (fixedAccumulator_ + 1e-7 >= step) {
      fixedAccumulator_ -= step;
      Time::inFixedTimeStep = true;
      Time::fixedTime += static_cast<float>(step);
      const float frameDelta = Time::deltaTime;
      Time::deltaTime = static_cast<float>(step);
      ForEachUpdatable(kHookFixedUpdate, [](Component* c) { c->FixedUpdate(); });
      RunSystems(FramePhase::PhysicsStep);
      Time::deltaTime = frameDelta;
      Time::inFixedTimeStep = false;
      // Routines resumed here see the frame's deltaTime again, not the physics step.
      routines_.AfterFixedStep();
    }
  }

  RunSystems(FramePhase::Input);
  // Starts come after the physics steps, so a new component can get Start and Update in this frame
  // but its first FixedUpdate in a later one.
  RunStarts();
  RunUpdatePass();
  invokes_.Tick(Time::timeAsDouble);
  routines_.Tick();
  RunSystems(FramePhase::Tweens);
  // LateUpdate sees the results of this frame's updates, invokes, routines and tweens.
  ForEachUpdatable(kHookLateUpdate, [](Component* c) { c->LateUpdate(); });
  RunSystems(FramePhase::Draw);
  // Queued objects are still there for the Draw phase and go after it, when no pass over the hook
  // lists is running.
  ProcessDestroys();
  CompactLists();
  RunSystems(FramePhase::EndOfFrame);
}

void World::RunUpdatePass() {
  ForEachUpdatable(kHookUpdate, [](Component* c) { c->Update(); });
}

void World::RunFrames(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

// Goes through the same filter as updates: disabled or unstarted components are not told.
void World::SetApplicationFocus(bool focused) {
  ForEachUpdatable(kHookApplicationFocus, [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void World::CompactLists() {
  // Passes skip nulls, so holes do no harm; closing them walks every list and is put off until 256
  // have gathered.
  if (holes_ < 256) return;
  for (int h = 0; h < kFrameHookCount; ++h)
    for (auto& [order, list] : lists_[h]) {
      size_t w = 0;
      for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->listIndex_[h] = static_cast<int>(w);
        list[w++] = list[r];
      }
      list.resize(w);
    }
  size_t w = 0;
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    // The slot is written before the move, which leaves objects_[r] null. The order of the objects
    // is kept.
    objects_[r]->slot_ = w;
    if (w != r) objects_[w] = std::move(objects_[r]);
    ++w;
  }
  objects_.resize(w);
  holes_ = 0;
}

}  // namespace bistro
