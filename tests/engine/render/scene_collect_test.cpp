/*
 * Checks how a SceneCollector turns the renderers and particle systems of a world into a
 * SceneDrawList for one camera view. A test places shapes with Shape(), changes them, then calls
 * Collect() and reads the fresh list it returns. One collector serves a whole test, so a second
 * Collect() also checks what that collector kept from the first. The camera stands at (0, 10, -10)
 * with a pitch of 45 degrees, so its view axis passes through the origin.
 */
#include "engine/render/scene_collect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/blend_shapes.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "world_fixture.h"

namespace bistro::render {
namespace {

class SceneCollectTest : public bistro::testing::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    GameObject* g = world->CreateGameObject("Cam");
    g->transform().SetPosition({0, 10, -10});
    g->transform().SetEulerAngles({45, 0, 0});
    camera = g->AddComponent<Camera>();
  }
  MeshRenderer* Shape(const char* name, PrimitiveMesh mesh, Vector3 position, Vector3 scale = {1, 1, 1}) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(position);
    g->transform().SetLocalScale(scale);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    return r;
  }
  SceneDrawList Collect() {
    SceneDrawList list;
    collector.Collect(*world, *camera, MakeSceneView(*camera, 540, 960), DefaultLight(), list);
    return list;
  }
  MaterialLibrary materials;
  SceneCollector collector{materials};
  Camera* camera = nullptr;
};

// A, B and C are drawn and Behind is culled. The view axis is about (0, -0.71, 0.71) and Behind
// lies at (0, -10, -20) from the camera, so its depth is 7.1 - 14.1 = -7. The inactive, disabled,
// flat and masked shapes show up in neither count.
TEST_F(SceneCollectTest, VisibleRenderersGroupByShapeAndTheRestAreCulledOrSkipped) {
  Shape("A", PrimitiveMesh::Box, {0, 0, 0});
  Shape("B", PrimitiveMesh::Box, {1, 0, 0});
  Shape("C", PrimitiveMesh::Sphere, {0, 0, 2});
  Shape("Behind", PrimitiveMesh::Box, {0, 0, -30});
  Shape("Off", PrimitiveMesh::Box, {0, 0, 0})->gameObject().SetActive(false);
  Shape("Disabled", PrimitiveMesh::Box, {0, 0, 0})->SetEnabled(false);
  // With 0 on one axis the model matrix has no inverse to derive a normal matrix from.
  Shape("Flat", PrimitiveMesh::Box, {0, 0, 0}, {1, 0, 1});
  MeshRenderer* layered = Shape("Layered", PrimitiveMesh::Cone, {0, 0, 0});
  layered->gameObject().layer = 5;
  camera->cullingMask = ~(1 << 5);
  SceneDrawList list = Collect();
  EXPECT_EQ(list.opaque[static_cast<int>(PrimitiveMesh::Box)].size(), 2u);
  EXPECT_EQ(list.opaque[static_cast<int>(PrimitiveMesh::Sphere)].size(), 1u);
  EXPECT_TRUE(list.opaque[static_cast<int>(PrimitiveMesh::Cone)].empty()) << "layer 5 is masked out";
  EXPECT_EQ(list.culled, 1);
  EXPECT_EQ(list.drawn, 3);
}

// Blending needs the farther surface drawn first. Near is made first but must come second: along
// the view axis it is about 7.1 + 5.7 = 12.7 away, and Far 7.1 + 10.6 = 17.7.
TEST_F(SceneCollectTest, SeeThroughShapesGoFarToNearAndMirroredOnesApart) {
  Shape("Near", PrimitiveMesh::Sphere, {0, 0, -2})->color.a = 0.5f;
  Shape("Far", PrimitiveMesh::Box, {0, 0, 5})->color.a = 0.5f;
  // One negative factor gives a negative determinant, here -1, which reverses the winding of the
  // triangles, so these instances cannot share a list with the ordinary boxes.
  Shape("Mirrored", PrimitiveMesh::Box, {0, 0, 0}, {-1, 1, 1});
  SceneDrawList list = Collect();
  ASSERT_EQ(list.transparent.size(), 2u);
  EXPECT_EQ(list.transparent[0].shape % kPrimitiveCount, static_cast<int>(PrimitiveMesh::Box));
  EXPECT_GT(list.transparent[0].viewDepth, list.transparent[1].viewDepth);
  EXPECT_EQ(list.mirrored[0].size(), 1u);
  EXPECT_TRUE(list.opaque[0].empty());
}

// A known material multiplies its colour with the renderer's, channel by channel: (0.5, 1, 1, 1)
// times (1, 0.5, 1, 1) gives (0.5, 0.5, 1, 1). An unknown name leaves the renderer's own colour as
// it is.
TEST_F(SceneCollectTest, MaterialsColourShadeAndPatternTheInstance) {
  Material m;
  m.color = {0.5f, 1, 1, 1};
  m.roughness = 0.25f;
  m.pattern = MaterialPattern::Tiles;
  m.patternScale = 2;
  materials.Set("Tiles", m);
  MeshRenderer* r = Shape("Floor", PrimitiveMesh::Box, {0, 0, 0}, {10, 1, 10});
  r->material = "Tiles";
  r->color = {1, 0.5f, 1, 1};
  MeshRenderer* unknown = Shape("Odd", PrimitiveMesh::Box, {3, 0, 0});
  unknown->material = "Nope";
  unknown->color = {0, 0, 1, 1};
  LogCapture log;
  SceneDrawList list = Collect();
  // Collects a second time because a warning given on every collection would then be counted
  // twice.
  Collect();
  ASSERT_EQ(list.opaque[0].size(), 2u);
  const MeshInstance& floor = list.opaque[0][0];
  EXPECT_EQ(floor.color, glm::vec4(0.5f, 0.5f, 1, 1));
  EXPECT_FLOAT_EQ(floor.params.x, 0.25f);
  EXPECT_FLOAT_EQ(floor.params.z, static_cast<float>(MaterialPattern::Tiles));
  EXPECT_FLOAT_EQ(floor.params.w, 2);
  EXPECT_TRUE(math::ApproxEqual(Vector3(floor.shape), {10, 1, 10}));
  EXPECT_GT(floor.shape.w, 0) << "boxes get rounded edges";
  EXPECT_EQ(list.opaque[0][1].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(log.Count(LogLevel::Warn), 1) << "an unknown material is reported once";
  EXPECT_TRUE(log.Contains("Odd: MeshRenderer.material \"Nope\""));
}

// Counter is 1 high and centred at 0.5, so its top is at y = 1, where Pie's blob must land.
// Balloon and Lamp cast nothing, which leaves three blobs.
TEST_F(SceneCollectTest, ShadowsLandOnTheHighestReceiverBelowOrOnTheGround) {
  MeshRenderer* counter = Shape("Counter", PrimitiveMesh::Box, {0, 0.5f, 0}, {2, 1, 2});
  counter->receiveShadow = true;
  Shape("Pie", PrimitiveMesh::Cylinder, {0, 1.1f, 0}, {0.5f, 0.1f, 0.5f});
  Shape("Stool", PrimitiveMesh::Box, {4, 0.5f, 0});
  Shape("Balloon", PrimitiveMesh::Sphere, {-4, 30, 0});  // too high to cast
  MeshRenderer* lamp = Shape("Lamp", PrimitiveMesh::Box, {-2, 0.5f, 0});
  lamp->castShadow = false;
  SceneDrawList list = Collect();
  ASSERT_EQ(list.shadows.size(), 3u) << "pie, counter, stool";
  // Both returns need the same type for the lambda's return type to be deduced, hence the cast.
  // The pointer refers into list.shadows and holds only while that vector is unchanged.
  auto near = [&](float x) {
    for (const ShadowBlob& s : list.shadows)
      if (std::abs(s.center.x - x) < 0.5f) return &s;
    return static_cast<const ShadowBlob*>(nullptr);
  };
  const ShadowBlob* stool = near(4);
  ASSERT_NE(stool, nullptr);
  EXPECT_NEAR(stool->center.y, 0, 0.01f) << "on the ground";
  EXPECT_GT(stool->radius.x, 0.5f) << "a little wider than the footprint";
  // Pie and Counter are both at x = 0, so near() cannot tell their blobs apart and the height has
  // to. Starting at -1 makes the check fail if no blob lies above 0.5.
  float pieY = -1;
  for (const ShadowBlob& s : list.shadows)
    if (s.center.y > 0.5f) pieY = s.center.y;
  EXPECT_NEAR(pieY, 1, 0.01f) << "on the counter's top";
  for (const ShadowBlob& s : list.shadows) {
    EXPECT_GT(s.alpha, 0);
    EXPECT_LE(s.alpha, DefaultLight().shadowStrength);
  }
}

// BlendShapes sits on the parent and the mesh on its child, so the weight has to reach the
// renderer from above. Both weights go through one collector, so a width kept from weight 0 would
// fail the second pass.
TEST_F(SceneCollectTest, BlendShapeZeroWidensTheBody) {
  GameObject* customer = world->CreateGameObject("Customer");
  customer->transform().SetPosition({0, 0, 0});
  GameObject* body = world->CreateGameObject("Body", &customer->transform());
  body->AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Capsule;
  auto* shapes = customer->AddComponent<BlendShapes>();
  for (float w : {0.0f, 100.0f}) {
    shapes->SetBlendShapeWeight(0, w);
    SceneDrawList list = Collect();
    ASSERT_EQ(list.opaque[static_cast<int>(PrimitiveMesh::Capsule)].size(), 1u);
    const MeshInstance& inst = list.opaque[static_cast<int>(PrimitiveMesh::Capsule)][0];
    EXPECT_NEAR(inst.shape.x, w == 0 ? 1.0f : 1.5f, 1e-4) << w;
    EXPECT_NEAR(inst.shape.y, 1.0f, 1e-4) << "as tall as before";
  }
}

TEST_F(SceneCollectTest, ParticlesFadeOutAtTheEndOfTheirLife) {
  GameObject* g = world->CreateGameObject("Smoke");
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->emissionRate = 0;
  ps->lifetime = 1;
  ps->startSpeed = 0;
  ps->color = {1, 1, 1, 0.8f};
  ps->Emit(3);
  SceneDrawList fresh = Collect();
  ASSERT_EQ(fresh.particles.size(), 3u);
  EXPECT_FLOAT_EQ(fresh.particles[0].color.a, 0.8f);
  // At 0.9 of a lifetime of 1 the fade shows, yet no particle has expired, so the count is still
  // 3.
  ps->Simulate(0.9f);
  SceneDrawList old = Collect();
  ASSERT_EQ(old.particles.size(), 3u);
  EXPECT_LT(old.particles[0].color.a, 0.3f);
  EXPECT_LT(old.particles[0].size, fresh.particles[0].size);
}

// The collector keeps each shape's placement from frame to frame: whatever changes, the next
// collection is the one a fresh collector makes.
TEST_F(SceneCollectTest, KeptPlacementsFollowEveryChangeToTheShape) {
  GameObject* parent = world->CreateGameObject("Table");
  MeshRenderer* top = Shape("Top", PrimitiveMesh::Box, {0, 1, 0});
  top->gameObject().transform().SetParent(&parent->transform());
  MeshRenderer* ball = Shape("Ball", PrimitiveMesh::Sphere, {2, 0, 0});
  MeshRenderer* removed = Shape("Removed", PrimitiveMesh::Box, {-2, 0, 0});
  // The changes add up: each acts on the scene the earlier ones left. The first does nothing, so
  // the collector has placements to keep before anything moves. The pointer removed dangles after
  // its step, so no later step may use it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"the parent moves", [&] { parent->transform().SetPosition({1, 0, 3}); }},
      {"the parent turns", [&] { parent->transform().SetEulerAngles({0, 40, 0}); }},
      {"the size", [&] { top->size = {2, 0.2f, 1}; }},
      {"the centre", [&] { top->center = {0, 0.5f, 0}; }},
      {"the mesh", [&] { ball->mesh = PrimitiveMesh::Cylinder; }},
      {"the material", [&] {
         Material wood;
         wood.color = {0.6f, 0.4f, 0.2f, 1};
         materials.Set("Wood", wood);
         top->material = "Wood";
       }},
      {"the scale", [&] { ball->transform().SetLocalScale({1, 3, 1}); }},
      {"flattened", [&] { ball->transform().SetLocalScale({1, 0, 1}); }},
      {"a renderer gone", [&] { world->DestroyImmediate(removed); }},
      {"out of view", [&] { top->gameObject().transform().SetPosition({0, 0, -40}); }},
  };
  // Compares placements exactly, without a tolerance, but shadows only by number. A failed ASSERT
  // leaves just this lambda, so the loop below goes on with the next step; it also keeps i within
  // b's list.
  auto same = [](const SceneDrawList& a, const SceneDrawList& b, const char* step) {
    EXPECT_EQ(a.drawn, b.drawn) << step;
    EXPECT_EQ(a.culled, b.culled) << step;
    EXPECT_EQ(a.shadows.size(), b.shadows.size()) << step;
    for (int s = 0; s < kShapeListCount; ++s) {
      ASSERT_EQ(a.opaque[s].size(), b.opaque[s].size()) << step;
      for (size_t i = 0; i < a.opaque[s].size(); ++i) {
        EXPECT_EQ(a.opaque[s][i].model, b.opaque[s][i].model) << step;
        EXPECT_EQ(a.opaque[s][i].normalMatrix, b.opaque[s][i].normalMatrix) << step;
        EXPECT_EQ(a.opaque[s][i].shape, b.opaque[s][i].shape) << step;
        EXPECT_EQ(a.opaque[s][i].color, b.opaque[s][i].color) << step;
      }
    }
  };
  for (const auto& [step, change] : changes) {
    change();
    SceneDrawList kept = Collect();
    SceneCollector fresh{materials};
    SceneDrawList anew;
    fresh.Collect(*world, *camera, MakeSceneView(*camera, 540, 960), DefaultLight(), anew);
    same(kept, anew, step);
  }
}

// Both worlds get a camera and a crate with the same names in the same order. A collector that
// took the new crate for the old one would put it at x = 0 instead of 1.
TEST_F(SceneCollectTest, ACollectorThatOutlivesItsWorldDrawsTheNextWorldsShapes) {
  Shape("Crate", PrimitiveMesh::Box, {0, 0, 0});
  ASSERT_EQ(Collect().drawn, 1);
  // The camera belongs to the world that the next line destroys.
  camera = nullptr;
  world = std::make_unique<World>();  // the same shape made the same way, but placed elsewhere
  GameObject* g = world->CreateGameObject("Cam");
  g->transform().SetPosition({0, 10, -10});
  g->transform().SetEulerAngles({45, 0, 0});
  camera = g->AddComponent<Camera>();
  Shape("Crate", PrimitiveMesh::Box, {1, 0, 0});
  SceneDrawList list = Collect();
  ASSERT_EQ(list.opaque[static_cast<int>(PrimitiveMesh::Box)].size(), 1u);
  EXPECT_FLOAT_EQ(list.opaque[static_cast<int>(PrimitiveMesh::Box)][0].model[3].x, 1.0f);
}

}  // namespace
}  // namespace bistro::render
