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

// A turntable that spins at a set speed.
struct Spinner : Component {
  BISTRO_COMPONENT(Spinner)
  float degreesPerSecond = 90;
  template <class V>
  void Fields(V& v) {
    v("degreesPerSecond", degreesPerSecond);
  }
  void Update() override;
};

// A crate that hops once on a tween sequence when it appears.
struct Crate : Component {
  BISTRO_COMPONENT(Crate)
  int number = 0;
  template <class V>
  void Fields(V& v) {
    v("number", number);
  }
  void Start() override;
  void OnDestroy() override;
};

// Copies a crate once a second (destroyed 2 s later), speeds the turntable up after 5 s
// and reports every 2.5 s from a routine.
struct Spawner : Component {
  BISTRO_COMPONENT(Spawner)
  Ref<GameObject> crateTemplate;
  Ref<Spinner> turntable;
  float range = 3;
  int made = 0;
  template <class V>
  void Fields(V& v) {
    v("crateTemplate", crateTemplate, kTemplate);
    v("turntable", turntable);
    v("range", range);
  }
  void Start() override;
  void Spawn();
  void SpeedUp();
  Routine Report();
};

void RegisterDemoComponents();

}  // namespace bistro::app
