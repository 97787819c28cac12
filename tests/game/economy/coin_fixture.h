// A world for dropped coins: an in-memory store, a floor, a wallet, a cook
// tagged "Player" on a kinematic body, and coins built the way their template
// builds them (rigid body, solid box, trigger sphere).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/items/main_player.h"
#include "world_fixture.h"

namespace bistro::testing {

// A payer that counts the coins reported to it.
class CoinReporterProbe final : public Component, public ICoinCollectReporter {
  BISTRO_COMPONENT(CoinReporterProbe)
 public:
  template <class V>
  void Fields(V&) {}
  int reports = 0;
  std::vector<int> framesOfReports;
  void ReportCoinCollected() override {
    ++reports;
    framesOfReports.push_back(Time::frameCount);
  }
};

// Walks its object at a constant velocity every frame.
class ConstantWalk final : public Component {
  BISTRO_COMPONENT(ConstantWalk)
 public:
  template <class V>
  void Fields(V&) {}
  Vector3 velocity{0, 0, 0};
  void Update() override { transform().Translate(velocity * Time::deltaTime); }
};

class CoinFixture : public WorldFixture {
 protected:
  static constexpr float kPhysicsStep = 0.02f;

  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Time::fixedDeltaTime = kPhysicsStep;
  }
  void TearDown() override {
    world.reset();
    Prefs::Use(nullptr);
    store.reset();
  }

  void Floor() {
    GameObject* g = world->CreateGameObject("Floor");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {40, 1, 40};
  }
  CoinCount* Wallet() { return world->CreateGameObject("Wallet")->AddComponent<CoinCount>(); }
  MainPlayer* Cook(const Vector3& at = {0, 0, 0}, const std::string& tag = "Player") {
    GameObject* g = world->CreateGameObject("Cook");
    g->tag = tag;
    g->transform().SetPosition(at);
    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.95f, 0};
    g->AddComponent<Rigidbody>()->isKinematic = true;
    return g->AddComponent<MainPlayer>();
  }
  Coin* MakeCoin(const Vector3& at, int value = 1, const Vector3& scale = {1, 1, 1}) {
    GameObject* g = world->CreateGameObject("Coin");
    g->transform().SetPosition(at);
    g->transform().SetLocalScale(scale);
    g->AddComponent<Rigidbody>();
    g->AddComponent<BoxCollider>()->size = {0.3f, 0.05f, 0.3f};
    auto* trigger = g->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.5f;
    auto* c = g->AddComponent<Coin>();
    c->value = value;
    return c;
  }
  // The payer's contract: a "CoinGroup" object, and `n` coins tied to it and to `payer`.
  CoinGroup* Drop(int n, ICoinCollectReporter* payer = nullptr, const Vector3& at = {3, 0.05f, 0}, int value = 1) {
    auto* group = world->CreateGameObject(CoinGroup::kObjectName)->AddComponent<CoinGroup>();
    for (int i = 0; i < n; ++i) {
      Coin* c = MakeCoin(at + Vector3{0.4f * static_cast<float>(i % 4), 0, 0.4f * static_cast<float>(i / 4)}, value);
      c->table = payer;
      c->coinGroup = group;
      group->AddCoin(c);
    }
    return group;
  }
  static int Flying(const CoinGroup& g) {
    int n = 0;
    for (const Ref<Coin>& c : g.coins) n += c && c->collected;
    return n;
  }

  std::unique_ptr<PrefsStore> store;
};

}  // namespace bistro::testing
