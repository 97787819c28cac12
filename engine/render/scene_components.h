// The components the renderer draws from, kept in lists as they join and leave the
// world, so a drawn frame never searches the world for them.
//
// One per world (Of): made on first use, when it looks through the world once; then
// a component joins its list when it is added to a live object (or copied in with
// one) and leaves it when it or its object is destroyed. The lists hold inactive
// and disabled components too: Live() tells the ones a frame draws. Order: the
// world's at the first look, then the order they joined. The renderers drawn
// (enabled on an active object) are also kept apart, as they are enabled and
// disabled (MeshRenderer's live hook), so a frame does not look at the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"

namespace bistro {
class Animator;
class BlendShapes;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
}  // namespace bistro

namespace bistro::render {

// Components of one kind with holes where some left; the holes close now and then.
template <class T>
class ComponentList {
 public:
  // May hold nulls (those that left since the last closing).
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size() - holes_; }
  void Add(T* t) {
    slots_[t] = items_.size();
    items_.push_back(t);
  }
  void Remove(const Component* c) {
    auto it = slots_.find(c);
    if (it == slots_.end()) return;
    items_[it->second] = nullptr;
    slots_.erase(it);
    if (++holes_ > 32 && holes_ * 2 > items_.size()) Close();
  }

 private:
  void Close() {
    std::erase(items_, nullptr);
    holes_ = 0;
    for (size_t i = 0; i < items_.size(); ++i) slots_[items_[i]] = i;
  }
  std::vector<T*> items_;
  std::unordered_map<const Component*, size_t> slots_;
  size_t holes_ = 0;
};

class SceneComponents : public WorldSystem {
 public:
  explicit SceneComponents(World& world);
  // The world's lists (made, by one look through the world, the first time).
  static SceneComponents& Of(World& world) { return world.GetSystem<SceneComponents>(world); }

  // Drawn this frame: enabled, on an object active in the hierarchy.
  static bool Live(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

  // A renderer enabled on an active object, with a number of its own for this stay in the list.
  struct LiveShape {
    MeshRenderer* renderer;
    uint64_t serial;  // never the same twice, in any world: a shape kept for it belongs to this stay
  };
  // The renderers drawn this frame, in no set order (kept as they are enabled and disabled).
  const std::vector<LiveShape>& liveShapes() const { return liveShapes_; }

  const ComponentList<Camera>& cameras() const { return cameras_; }
  const ComponentList<MeshRenderer>& meshRenderers() const { return meshRenderers_; }
  const ComponentList<ParticleSystem>& particleSystems() const { return particleSystems_; }
  const ComponentList<BlendShapes>& blendShapes() const { return blendShapes_; }
  const ComponentList<Animator>& animators() const { return animators_; }
  const ComponentList<Light>& lights() const { return lights_; }

  // The cameras on active objects, enabled or not, in list order (what Camera::Main looks at).
  const std::vector<Camera*>& ActiveCameras();
  // Camera::Main without the search.
  Camera* MainCamera();

  void OnComponentAdded(Component& c) override { Add(c); }
  void OnComponentRemoved(Component& c) override { Remove(c); }
  void OnObjectDestroyed(GameObject& object) override;

 private:
  enum Kind : unsigned char {
    kNone = 0,
    kCamera = 1,
    kMeshRenderer = 2,
    kParticleSystem = 4,
    kBlendShapes = 8,
    kAnimator = 16,
    kLight = 32,
  };
  unsigned KindOf(Component& c);
  void Add(Component& c);
  void Remove(Component& c);
  void SetLive(MeshRenderer& r, bool live);

  ComponentList<Camera> cameras_;
  ComponentList<MeshRenderer> meshRenderers_;
  ComponentList<ParticleSystem> particleSystems_;
  ComponentList<BlendShapes> blendShapes_;
  ComponentList<Animator> animators_;
  ComponentList<Light> lights_;
  std::vector<unsigned char> kinds_;  // by component type number: 0 not known yet, else Kind | 0x80
  std::vector<Camera*> activeCameras_;
  std::vector<LiveShape> liveShapes_;
  std::unordered_map<const MeshRenderer*, size_t> liveSlots_;
  static inline uint64_t nextSerial_ = 0;  // for every world: a renderer may outlive one and draw the next
};

}  // namespace bistro::render
