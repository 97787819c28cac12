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
  for (Component* c : world.FindObjectsOfType<Component>(true)) Add(*c);
}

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
  if (k & kMeshRenderer) meshRenderers_.Remove(&c);
  if (k & kParticleSystem) particleSystems_.Remove(&c);
  if (k & kBlendShapes) blendShapes_.Remove(&c);
  if (k & kAnimator) animators_.Remove(&c);
  if (k & kLight) lights_.Remove(&c);
}

void SceneComponents::OnObjectDestroyed(GameObject& object) {
  for (const auto& c : object.components()) Remove(*c);
}

const std::vector<Camera*>& SceneComponents::ActiveCameras() {
  activeCameras_.clear();
  for (Camera* c : cameras_.items())
    if (c && c->gameObject().activeInHierarchy()) activeCameras_.push_back(c);
  return activeCameras_;
}

Camera* SceneComponents::MainCamera() { return Camera::MainAmong(ActiveCameras()); }

}  // namespace bistro::render
