// Components of the demo scene: trigger reporting and a cook who walks to a target.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/math/math.h"

namespace bistro::app {

void DemoSay(const std::string& what);  // "[  t s] what"
std::string DemoFormat(const Vector3& v);

struct TriggerReporter : Component {
  BISTRO_COMPONENT(TriggerReporter)
  template <class V>
  void Fields(V&) {}
  int stays = 0;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override;
};

struct DemoWalker : Component {
  BISTRO_COMPONENT(DemoWalker)
  Ref<GameObject> target;
  template <class V>
  void Fields(V& v) {
    v("target", target);
  }
  bool arrived = false;
  float farthestFromStraightLine = 0;
  void Start() override;
  void Update() override;
};

void RegisterDemoComponents();

}  // namespace bistro::app
