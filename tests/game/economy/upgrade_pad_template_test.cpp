// The shipped upgrade pad template: a trigger on the station layer, its price
// display, and one level with its own form per step.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_roots.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/layers.h"
#include "engine/engine_components.h"
#include "engine/physics/physics_world.h"
#include "game/presentation/pulse.h"
#include "game/register.h"
#include "upgrade_fixture.h"

namespace bistro::testing {
namespace {

class UpgradePadTemplateTest : public UpgradeFixture {
 protected:
  void SetUp() override {
    UpgradeFixture::SetUp();
    // The component types are registered before the test loads the template that is made of them.
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterGameComponents(r);
    std::optional<std::string> settings = AssetRoots::Resolve("data/physics");
    ASSERT_TRUE(settings.has_value());
    // The settings belong to this world's physics. If an ASSERT fails in SetUp, gtest skips the
    // test body.
    ASSERT_TRUE(world->GetSystem<PhysicsWorld>().LoadSettings(*settings));
  }
};

TEST_F(UpgradePadTemplateTest, ThePadLoadsAsATriggerWithItsDisplayAndLevels) {
  GameObject* tpl = Resources::Load("Economy/UpgradePad");
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  EXPECT_EQ(tpl->layer, Layers::NameToLayer("Station"));
  const auto* trigger = tpl->GetComponent<SphereCollider>();
  ASSERT_NE(trigger, nullptr) << "a sphere: the poured coins fly to its centre";
  EXPECT_TRUE(trigger->isTrigger);
  EXPECT_NE(tpl->GetComponent<Pulse>(), nullptr);

  GameObject* g = world->Instantiate(*tpl);
  // Renamed before the first frame, because the save prefix checked below is built from the
  // object's name and the level number 3.
  g->name = "TruckUpgradable";
  auto* pad = g->GetComponent<Upgradable>();
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(pad->costCanvas.Get(), nullptr);
  EXPECT_TRUE(pad->costCanvas->transform().IsChildOf(g->transform())) << "its own display";
  ASSERT_EQ(pad->upgradeLevels.size(), 6u);
  for (const Ref<UpgradeLevel>& l : pad->upgradeLevels) {
    ASSERT_NE(l.Get(), nullptr);
    ASSERT_NE(l->root.Get(), nullptr);
    EXPECT_TRUE(l->root->transform().IsChildOf(g->transform()));
  }

  RunFrames(1);
  EXPECT_EQ(pad->savePrefix, "LVL3TruckUpgradable");
  EXPECT_EQ(Shown(*pad), std::vector<int>{0});
  // The label is one more than the index: index 0 reads as level 1.
  EXPECT_EQ(pad->costCanvas->levelText->text, "等级1");
  EXPECT_EQ(pad->costCanvas->newLevelText->text, "等级1");
  // The display asks for the next step, so at index 0 it shows the cost held by level 1, not by
  // level 0.
  EXPECT_EQ(CostShown(*pad), std::to_string(pad->upgradeLevels[1]->cost));
  EXPECT_TRUE(ColliderOn(*pad));

  while (pad->HasUpgrade()) PayNext(*pad);
  // Six levels starting at index 0 take five payments. Each one pays exactly what is left, and the
  // loop ends when no upgrade remains. Only the last form shows then, and the pad stops taking
  // coins because its collider is off.
  EXPECT_EQ(pad->currIdx, 5);
  EXPECT_EQ(Shown(*pad), std::vector<int>{5});
  EXPECT_EQ(pad->costCanvas->newMessageText->text, "满级");
  EXPECT_FALSE(ColliderOn(*pad));
}

}  // namespace
}  // namespace bistro::testing
