// Small component types that the asset tests load by name.
#pragma once

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"

namespace bistro::testing {

struct Pile : Component {
  BISTRO_COMPONENT(Pile)
  int numHigh = 1;
  float spacing = 0.2f;
  template <class V>
  void Fields(V& v) {
    v("numHigh", numHigh);
    v("spacing", spacing);
  }
};

struct Station : Component {
  BISTRO_COMPONENT(Station)
  Ref<Pile> rawStack;
  Ref<GameObject> itemPrefab;
  std::vector<Ref<Pile>> piles;
  std::string product;
  template <class V>
  void Fields(V& v) {
    v("rawStack", rawStack);
    v("itemPrefab", itemPrefab);
    v("piles", piles);
    v("product", product);
  }
};

// Records the order of creation and first-frame calls across every instance.
struct Probe : Component {
  BISTRO_COMPONENT(Probe)
  static inline std::vector<std::string> calls;
  template <class V>
  void Fields(V&) {}
  void Awake() override { calls.push_back("Awake " + gameObject().name); }
  void Start() override { calls.push_back("Start " + gameObject().name); }
};

inline void RegisterTestComponents() {
  ComponentRegistry::Global().Add<Pile>();
  ComponentRegistry::Global().Add<Station>();
  ComponentRegistry::Global().Add<Probe>();
}

}  // namespace bistro::testing
