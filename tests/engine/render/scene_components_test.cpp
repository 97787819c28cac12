/*
 * Checks that the component lists SceneComponents keeps for a world agree with a full search of
 * that world. ExpectLiveMatchesSearch() makes the comparison for one list, and the first test
 * repeats it after each step of a long series of creations, switches and destructions. The second
 * test follows the choice of main camera and current light as the candidates change.
 */
#include "engine/render/scene_components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "world_fixture.h"

namespace bistro::render {
namespace {

class SceneComponentsTest : public bistro::testing::WorldFixture {
 protected:
  // Sorts a copy by address, so two sets of pointers can be compared whatever order each was
  // gathered in.
  template <class T>
  static std::vector<T*> Sorted(std::vector<T*> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // What the lists say is drawn, against a search of the world.
  template <class T>
  void ExpectLiveMatchesSearch(const ComponentList<T>& list, const std::string& step) {
    std::vector<T*> kept;
    // A list may hold null entries where components have gone, so items() has to be checked entry
    // by entry; size() counts only the others.
    for (T* t : list.items())
      if (t && SceneComponents::Live(*t)) kept.push_back(t);
    std::vector<T*> searched;
    // Enabled is a state of the component and active one of its object, so the search result still
    // needs this filter to match Live().
    for (T* t : world->FindObjectsOfType<T>())
      if (t->enabled()) searched.push_back(t);
    EXPECT_EQ(Sorted(kept), Sorted(searched)) << step;
    size_t nonNull = std::count_if(list.items().begin(), list.items().end(), [](T* t) { return t != nullptr; });
    EXPECT_EQ(list.size(), nonNull) << step;
    EXPECT_EQ(list.size(), world->FindObjectsOfType<T>(true).size()) << step << ": inactive ones are kept too";
  }
  GameObject* Shape(const std::string& name, Transform* parent = nullptr) {
    GameObject* g = world->CreateGameObject(name, parent);
    g->AddComponent<MeshRenderer>();
    return g;
  }
};

TEST_F(SceneComponentsTest, ListsFollowTheWorldThroughEveryWayInAndOut) {
  GameObject* early = Shape("Early");  // there before the lists: found by the first look
  GameObject* cam = world->CreateGameObject("Cam");
  cam->AddComponent<Camera>();
  SceneComponents& scene = SceneComponents::Of(*world);
  EXPECT_EQ(&scene, &SceneComponents::Of(*world)) << "one per world";

  GameObject* tmpl = world->CreateTemplate("Template");
  tmpl->AddComponent<MeshRenderer>();
  world->CreateTemplate("Child", &tmpl->transform())->AddComponent<ParticleSystem>();
  GameObject* parent = Shape("Parent");
  std::vector<GameObject*> many;
  for (int i = 0; i < 80; ++i) many.push_back(Shape("Item" + std::to_string(i), &parent->transform()));
  GameObject* copy = nullptr;

  // The steps build on each other and their order matters: many[3] is disabled before it is
  // destroyed, and copy is null until the template step fills it, which works because the lambdas
  // capture by reference.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"made before and after", [] {}},
      {"a renderer added to an old object", [&] { cam->AddComponent<MeshRenderer>(); }},
      {"an object switched off", [&] { early->SetActive(false); }},
      {"a renderer disabled", [&] { many[3]->GetComponent<MeshRenderer>()->SetEnabled(false); }},
      {"a copy of a template", [&] { copy = world->Instantiate(*tmpl); }},
      {"a renderer destroyed on its own", [&] { world->DestroyImmediate(cam->GetComponent<MeshRenderer>()); }},
      {"a deferred destroy after its frame", [&] {
         // Destroy() only takes effect once a frame has run, so the comparison has to wait for
         // one.
         world->Destroy(copy);
         RunFrames(1);
       }},
      {"most children destroyed one by one", [&] {
         // Removes items 0 to 69, the disabled one among them, and leaves 10 of the 80 to go with
         // their parent in the next step. The pointers in many dangle from then on.
         for (int i = 0; i < 70; ++i) world->DestroyImmediate(many[static_cast<size_t>(i)]);
       }},
      {"the parent with the rest", [&] { world->DestroyImmediate(parent); }},
      {"a new one after the holes closed", [&] { Shape("Late"); }},
      {"the object on again", [&] { early->SetActive(true); }},
      {"a renderer off and on again", [&] {
         auto* lamp = Shape("Lamp")->GetComponent<MeshRenderer>();
         lamp->SetEnabled(false);
         lamp->SetEnabled(true);
         cam->AddComponent<MeshRenderer>()->SetEnabled(false);
       }},
      {"a child switched off under its parent", [&] {
         // Jar itself is never switched off; it must drop out because its parent is inactive.
         GameObject* p = Shape("Shelf");
         Shape("Jar", &p->transform());
         p->SetActive(false);
       }},
  };
  for (const auto& [name, step] : steps) {
    step();
    ExpectLiveMatchesSearch(scene.meshRenderers(), name);
    std::vector<MeshRenderer*> live;
    for (const SceneComponents::LiveShape& s : scene.liveShapes()) live.push_back(s.renderer);
    std::vector<MeshRenderer*> searched;
    for (MeshRenderer* r : world->FindObjectsOfType<MeshRenderer>())
      if (r->enabled()) searched.push_back(r);
    EXPECT_EQ(Sorted(live), Sorted(searched)) << name << ": the drawn renderers kept apart";
    ExpectLiveMatchesSearch(scene.particleSystems(), name);
    ExpectLiveMatchesSearch(scene.cameras(), name);
    EXPECT_EQ(scene.MainCamera(), Camera::Main(*world)) << name;
  }
}

// Without a tag the lower depth wins, so B at 1 beats A at 2. The tag then outweighs depth, an
// inactive object loses its claim, and a camera that draws to a texture is no candidate, which
// leaves none.
TEST_F(SceneComponentsTest, TheMainCameraAndTheLightAreTheSearchesOnes) {
  auto camera = [&](const char* name, float depth) {
    GameObject* g = world->CreateGameObject(name);
    auto* c = g->AddComponent<Camera>();
    c->depth = depth;
    return c;
  };
  SceneComponents& scene = SceneComponents::Of(*world);
  Camera* a = camera("A", 2);
  Camera* b = camera("B", 1);
  EXPECT_EQ(scene.MainCamera(), b);
  a->gameObject().tag = "MainCamera";
  EXPECT_EQ(scene.MainCamera(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(scene.MainCamera(), b) << "a camera on an inactive object is not the main one";
  b->targetTexture = "Mirror";
  EXPECT_EQ(scene.MainCamera(), nullptr);

  GameObject* sun = world->CreateGameObject("Sun");
  // A pitch of 90 degrees turns the forward axis straight down, hence the direction y of -1 below.
  sun->transform().SetEulerAngles({90, 0, 0});
  auto* light = sun->AddComponent<Light>();
  light->intensity = 0.8f;
  EXPECT_FLOAT_EQ(CurrentLightAmong(scene.lights().items()).intensity, 0.8f);
  EXPECT_NEAR(CurrentLightAmong(scene.lights().items()).direction.y, -1, 1e-5f);
  sun->SetActive(false);
  EXPECT_FLOAT_EQ(CurrentLightAmong(scene.lights().items()).intensity, DefaultLight().intensity);
  EXPECT_FLOAT_EQ(CurrentLight(*world).intensity, DefaultLight().intensity);
}

}  // namespace
}  // namespace bistro::render
