// A small level to walk on: nav-static boxes under one root, and agents.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "support/world_fixture.h"

namespace bistro::testing {

class NavFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    level = world->CreateGameObject("Level");
  }

  NavMesh& nav() { return world->GetSystem<NavMesh>(); }

  // A nav-static box whose centre is `at`.
  BoxCollider* Box(const std::string& name, const Vector3& at, const Vector3& size, GameObject* parent = nullptr) {
    GameObject* g = world->CreateGameObject(name, &(parent ? parent : level)->transform());
    g->transform().SetPosition(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->navStatic = true;
    return box;
  }
  // A floor whose top is at y = 0, centred on (x, z).
  BoxCollider* Floor(float width, float depth, float x = 0, float z = 0) {
    return Box("Floor", {x, -0.5f, z}, {width, 1, depth});
  }
  // A wall standing on the floor, 2 m high.
  BoxCollider* Wall(const std::string& name, const Vector3& at, float sizeX, float sizeZ) {
    return Box(name, {at.x, 1, at.z}, {sizeX, 2, sizeZ});
  }
  bool Bake() { return nav().Bake(*level, "TestLevel"); }

  NavMeshAgent* Agent(const Vector3& at, const std::string& name = "Walker") {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(at);
    return g->AddComponent<NavMeshAgent>();
  }
  static Vector3 Pos(const NavMeshAgent* a) { return a->transform().position(); }
  static float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

  GameObject* level = nullptr;
};

}  // namespace bistro::testing
