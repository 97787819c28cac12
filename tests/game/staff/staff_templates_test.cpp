// The shipped waiter, its hint and the off-screen arrow load wired up.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/items/humanoid_animation_control.h"
#include "game/staff/waiter_helper.h"
#include "staff_fixture.h"

namespace bistro::testing {
namespace {

// Adds nothing of its own; the base fixture supplies the registered component types and the
// physics layer names the templates need.
class StaffTemplates : public StaffFixture {};

TEST_F(StaffTemplates, TheWaiterIsACarrierThatWalks) {
  GameObject* tpl = Resources::Load("Characters/Waiter");
  // Shows the first load error, because a null pointer alone would not say what is wrong in the
  // template.
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  GameObject* g = world->Instantiate(*tpl);
  auto* w = g->GetComponent<Waiter>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(g->layer, Layers::NameToLayer("Player"));
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(w->stackUpgradeSizes.empty());
  EXPECT_EQ(w->stackUpgradeSizes.size(), w->upgradeSpeeds.size()) << "one entry per upgrade level";
  for (size_t i = 1; i < w->upgradeSpeeds.size(); ++i) {
    // The carrying size may stay the same from one level to the next, but the speed has to rise
    // each time.
    EXPECT_GE(w->stackUpgradeSizes[i], w->stackUpgradeSizes[i - 1]);
    EXPECT_GT(w->upgradeSpeeds[i], w->upgradeSpeeds[i - 1]);
  }
  auto* agent = g->GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  auto* capsule = g->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FALSE(capsule->isTrigger);
  // It must reach into a station's pool volume from the station's "WaiterTarget".
  EXPECT_GE(capsule->radius, 0.45f);
  auto* body = g->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // A kinematic body is not pushed about by forces or collisions, which leaves the walking to the
  // agent.
  EXPECT_TRUE(body->isKinematic);
  auto* carrier = g->GetComponent<Player>();
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(carrier->stack.Get(), nullptr);
  // The stack must lie inside the copy just made; a reference still pointing into the template
  // would fail here.
  EXPECT_TRUE(carrier->stack->transform().IsChildOf(g->transform()));
  EXPECT_FALSE(carrier->isMainPlayer);
  auto* pose = g->GetComponent<HumanoidAnimationControl>();
  ASSERT_NE(pose, nullptr);
  // The carrier holds the interface, so the component is converted to that type before the
  // addresses are compared.
  EXPECT_EQ(carrier->humanoidAnimationControl.Get(), static_cast<IHumanoidAnimationControl*>(pose));
  EXPECT_NE(g->transform().Find("Model/WaistcoatFront"), nullptr) << "dressed as a waiter";
  // Differs from the layer check above: the waiter shares the "Player" layer but must not have the
  // "Player" tag.
  EXPECT_NE(g->tag, "Player") << "coins and the main-character checks are not for the waiter";
}

TEST_F(StaffTemplates, TheWaiterHintHasItsMarkerAndIndicator) {
  GameObject* tpl = Resources::Load("Effects/WaiterHelper");
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  auto* h = world->Instantiate(*tpl)->GetComponent<WaiterHelper>();
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->visualRoot.Get(), nullptr);
  ASSERT_NE(h->indicator.Get(), nullptr);
  EXPECT_FALSE(h->visualRoot->GetComponentsInChildren<MeshRenderer>(true).empty());
  // The key is fixed by this check because a value saved under another name would no longer be
  // found.
  EXPECT_EQ(h->playerPrefKey, "waiterHelperHasUnlocked");
  // Destroys the hint together with its world, so h must not be used afterwards; the static
  // Instance has to read as null by then.
  world.reset();
  EXPECT_EQ(WaiterHelper::Instance.Get(), nullptr);
}

TEST_F(StaffTemplates, TheGuideArrowIsAHiddenPointer) {
  GameObject* tpl = Resources::Load("Effects/HelperArrow");
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  GameObject* g = world->Instantiate(*tpl);
  EXPECT_FALSE(g->activeSelf());
  // The root is inactive, so the search has to include inactive objects or it would find no
  // meshes.
  const auto meshes = g->GetComponentsInChildren<MeshRenderer>(true);
  ASSERT_FALSE(meshes.empty());
  // A positive local z puts each mesh ahead of its parent's origin, so turning the arrow's forward
  // axis towards a target makes it point there.
  for (const MeshRenderer* m : meshes) EXPECT_GT(m->transform().localPosition().z, 0) << "it points along forward";
}

}  // namespace
}  // namespace bistro::testing
