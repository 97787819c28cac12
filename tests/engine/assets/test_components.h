// Small component types that the asset tests load by name.
#pragma once

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "temp_assets.h"
#include "world_fixture.h"

namespace bistro::testing {

struct Pile : Component {
  BISTRO_COMPONENT(Pile)
  int numHigh = 1;
  float spacing = 0.2f;
  template <class V>
  void Fields(V& v) {
    v("numHigh", numHigh);
    v("spacing", spacing, kNonNegative);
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
    v("itemPrefab", itemPrefab, kTemplate);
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

// A world whose asset root is a fresh folder the test writes into, with the test types named.
class AssetsFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterTestComponents();
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    WorldFixture::TearDown();
  }
  TempAssets assets;
};

}  // namespace bistro::testing
