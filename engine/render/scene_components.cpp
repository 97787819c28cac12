/*
 * Sorts components into one list per kind as the world reports them added, removed or destroyed.
 * KindOf decides which lists a component belongs to, and Add and Remove follow its bits. Live
 * renderers also sit in a packed array that the live hook updates through SetLive; liveShapes_ and
 * liveSlots_ must change together.
 */
#include "engine/render/scene_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/blend_shapes.h"
#include "engine/anim/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace bistro::render {

namespace {
constexpr unsigned char kKnown = 0x80;
}

SceneComponents::SceneComponents(World& world) {
  // The hook is shared by all worlds, so it looks up the system of the renderer's own world, and
  // does nothing where none exists yet.
  MeshRenderer::SetLiveHook([](MeshRenderer& r, bool live) {
    if (auto* scene = r.world().FindSystem<SceneComponents>()) scene->SetLive(r, live);
  });
  for (Component* c : world.FindObjectsOfType<Component>(true)) {
    Add(*c);
    // The hook reports only changes, so renderers already live are entered here.
    if (auto* r = c->As<MeshRenderer>(); r && Live(*r)) SetLive(*r, true);
  }
}

void SceneComponents::SetLive(MeshRenderer& r, bool live) {
  auto it = liveSlots_.find(&r);
  if (live) {
    // Repeated calls change nothing: a renderer already listed keeps its serial. Serials start at
    // 1, leaving 0 for "nothing kept".
    if (it == liveSlots_.end()) {
      liveSlots_.emplace(&r, liveShapes_.size());
      liveShapes_.push_back({&r, ++nextSerial_});
    }
    return;
  }
  if (it == liveSlots_.end()) return;
  const size_t at = it->second;
  liveSlots_.erase(it);
  // The last shape fills the gap, so removal takes no search but changes the order. When the
  // removed one is last, this must be skipped, or its erased slot would be written back.
  if (at + 1 != liveShapes_.size()) {
    liveShapes_[at] = liveShapes_.back();
    liveSlots_[liveShapes_[at].renderer] = at;
  }
  liveShapes_.pop_back();
}

// The casts run once per component type. The 0x80 bit marks a type that was looked at, even if it
// is of no kind here: a camera is stored as 0x81 and returned as 1.
unsigned SceneComponents::KindOf(Component& c) {
  const int type = c.typeId();
  if (type >= static_cast<int>(kinds_.size())) kinds_.resize(static_cast<size_t>(type) + 1, 0);
  unsigned char& k = kinds_[static_cast<size_t>(type)];
  if (!k) {
    k = kKnown;
    if (c.As<Camera>()) k |= kCamera;
    if (c.As<MeshRenderer>()) k |= kMeshRenderer;
    if (c.As<ParticleSystem>()) k |= kParticleSystem;
    if (c.As<BlendShapes>()) k |= kBlendShapes;
    if (c.As<Animator>()) k |= kAnimator;
    if (c.As<Light>()) k |= kLight;
  }
  return k & ~kKnown;
}

void SceneComponents::Add(Component& c) {
  const unsigned k = KindOf(c);
  if (!k) return;
  if (k & kCamera) cameras_.Add(c.As<Camera>());
  if (k & kMeshRenderer) meshRenderers_.Add(c.As<MeshRenderer>());
  if (k & kParticleSystem) particleSystems_.Add(c.As<ParticleSystem>());
  if (k & kBlendShapes) blendShapes_.Add(c.As<BlendShapes>());
  if (k & kAnimator) animators_.Add(c.As<Animator>());
  if (k & kLight) lights_.Add(c.As<Light>());
}

void SceneComponents::Remove(Component& c) {
  const unsigned k = KindOf(c);
  if (!k) return;
  if (k & kCamera) cameras_.Remove(&c);
  if (k & kMeshRenderer) {
    meshRenderers_.Remove(&c);
    // Otherwise the live list would keep a pointer to a destroyed renderer.
    SetLive(*c.As<MeshRenderer>(), false);
  }
  if (k & kParticleSystem) particleSystems_.Remove(&c);
  if (k & kBlendShapes) blendShapes_.Remove(&c);
  if (k & kAnimator) animators_.Remove(&c);
  if (k & kLight) lights_.Remove(&c);
}

void SceneComponents::OnObjectDestroyed(GameObject& object) {
  for (const auto& c : object.components()) Remove(*c);
}

// Returns a buffer that the next call overwrites, so a caller that changes or keeps the list
// copies it.
const std::vector<Camera*>& SceneComponents::ActiveCameras() {
  activeCameras_.clear();
  for (Camera* c : cameras_.items())
    if (c && c->gameObject().activeInHierarchy()) activeCameras_.push_back(c);
  return activeCameras_;
}

Camera* SceneComponents::MainCamera() { return Camera::MainAmong(ActiveCameras()); }

}  // namespace bistro::render
