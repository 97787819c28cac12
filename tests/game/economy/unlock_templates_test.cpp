// The shipped unlock pad, price display and exit chain load wired up.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/field_json.h"
#include "shipped_templates.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "game/economy/chain.h"
#include "game/economy/cost_canvas.h"
#include "game/economy/lock.h"
#include "unlock_fixture.h"

namespace bistro::testing {
namespace {

class UnlockTemplates : public UnlockFixture {
 protected:
  static GameObject* Load(const std::string& name) { return LoadShipped(name); }
  static bool InSpriteSheet(const std::string& name) { return InShippedSpriteSheet(name); }
  // The key set is read from data/materials once, when the static is first initialized, and later
  // calls only look names up. If the path doesn't resolve or the text isn't a JSON object, the set
  // stays empty and each name is refused, so the look checks fail instead of passing unnoticed.
  static bool IsHouseMaterial(const std::string& name) {
    static std::set<std::string> names = [] {
      std::set<std::string> out;
      if (auto path = AssetRoots::Resolve("data/materials")) {
        std::ifstream in(*path);
        // With exceptions turned off, malformed text gives a discarded value, which is_object()
        // then rejects.
        Json all = Json::parse(in, nullptr, false);
        if (all.is_object())
          for (auto it = all.begin(); it != all.end(); ++it) out.insert(it.key());
      }
      return out;
    }();
    return names.count(name) > 0;
  }
  // Demands at least one renderer, because the loop alone would pass on an object that draws
  // nothing.
  static void ExpectHouseLook(const GameObject& g) {
    const std::vector<MeshRenderer*> renderers = g.GetComponentsInChildren<MeshRenderer>(true);
    EXPECT_FALSE(renderers.empty());
    for (const MeshRenderer* r : renderers) EXPECT_TRUE(IsHouseMaterial(r->material)) << r->gameObject().Path();
  }
  // Having no images at all passes here, unlike the renderer check above.
  static void ExpectSprites(const GameObject& g) {
    for (const ui::Image* image : g.GetComponentsInChildren<ui::Image>(true))
      EXPECT_TRUE(InSpriteSheet(image->sprite.name)) << image->gameObject().Path() << ": " << image->sprite.name;
  }
};

TEST_F(UnlockTemplates, ThePadIsAStationTriggerWithItsVisualsAndDisplay) {
  GameObject* tpl = Load("Economy/UnlockArea");
  ASSERT_NE(tpl, nullptr);
  EXPECT_EQ(tpl->layer, Layers::NameToLayer("Station"));
  auto* trigger = tpl->GetComponent<SphereCollider>();
  ASSERT_NE(trigger, nullptr) << "the coin pour aims at a sphere's centre";
  EXPECT_TRUE(trigger->isTrigger);
  EXPECT_GT(trigger->radius, 0.5f);
  auto* pad = tpl->GetComponent<UnlockArea>();
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(pad->visualRoot.Get(), nullptr);
  ASSERT_NE(pad->costCanvas.Get(), nullptr);
  EXPECT_TRUE(pad->costCanvas->transform().IsChildOf(pad->visualRoot->transform()))
      << "the price goes with the visuals when the pad opens";
  EXPECT_EQ(pad->unlockedGO.Get(), nullptr) << "the level says what the pad guards";
  EXPECT_GT(pad->cost, 0);
  EXPECT_TRUE(pad->canVideoUnlock);
  // Materials are checked only under visualRoot, while sprites are checked across the whole
  // template.
  ExpectHouseLook(*pad->visualRoot);
  ExpectSprites(*tpl);
}

TEST_F(UnlockTemplates, TheDisplayIsAWorldCanvasWithBothDocksWired) {
  GameObject* tpl = Load("Economy/CostCanvas");
  ASSERT_NE(tpl, nullptr);
  auto* canvas = tpl->GetComponent<ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, ui::RenderMode::WorldSpace);
  auto* display = tpl->GetComponent<CostCanvas>();
  ASSERT_NE(display, nullptr);
  // The lists hold the addresses of the Ref members, so one loop can test fields of the same type.
  // ASSERT ends the test at the first unset one, since the lines further down dereference them.
  for (const Ref<ui::Text>* t : {&display->costText, &display->newCostText, &display->levelText,
                                 &display->newLevelText, &display->messageText, &display->newMessageText})
    ASSERT_NE(t->Get(), nullptr);
  for (const Ref<ui::Image>* i : {&display->ring, &display->newRing, &display->newRingUnlock, &display->imgAd})
    ASSERT_NE(i->Get(), nullptr);
  for (const Ref<GameObject>* g : {&display->level, &display->newLevel, &display->coin, &display->newCoin,
                                   &display->oldDock, &display->newDock, &display->UnlockDock, &display->UpgradeDock})
    ASSERT_NE(g->Get(), nullptr);
  // An empty list would let the next loop pass without checking an arrow.
  ASSERT_FALSE(display->upgradeArrows.empty());
  for (const Ref<GameObject>& a : display->upgradeArrows) EXPECT_NE(a.Get(), nullptr);

  const Transform& oldDock = display->oldDock->transform();
  const Transform& newDock = display->newDock->transform();
  // The vector type is spelled out because a bare braced list mixing Text and Image pointers has
  // no single element type to deduce; here each converts to its Component base.
  for (const Component* c : std::vector<const Component*>{display->costText.Get(), display->levelText.Get(),
                             display->messageText.Get(), display->ring.Get()})
    EXPECT_TRUE(c->transform().IsChildOf(oldDock)) << c->gameObject().Path();
  for (const Component* c : std::vector<const Component*>{display->newCostText.Get(), display->newLevelText.Get(),
                             display->newMessageText.Get(), display->newRing.Get(), display->newRingUnlock.Get(),
                             display->imgAd.Get()})
    EXPECT_TRUE(c->transform().IsChildOf(newDock)) << c->gameObject().Path();
  // Compares the direct parent, which is stricter than IsChildOf: the text has to sit immediately
  // under the level object so that it travels with it.
  EXPECT_EQ(display->levelText->transform().parent(), &display->level->transform()) << "the caption block moves";
  EXPECT_EQ(display->newLevelText->transform().parent(), &display->newLevel->transform());
  EXPECT_EQ(display->coin->GetComponent<ui::Image>()->sprite.name, "coin");
  EXPECT_EQ(display->newCoin->GetComponent<ui::Image>()->sprite.name, "coin");
  EXPECT_EQ(display->newLevelText->text, "花费");
  ExpectSprites(*tpl);
}

// Works on an instance, since physics will move and destroy parts of it. The wiring is checked
// first, then what Unlock() changes at once, then what ten physics steps do.
TEST_F(UnlockTemplates, TheChainFallsAwayForwardAndClearsTheWayWhenItsLockOpens) {
  world->GetSystem<PhysicsWorld>().SetGroundPlane(0);
  GameObject* tpl = Load("Economy/Chain");
  ASSERT_NE(tpl, nullptr);
  ExpectHouseLook(*tpl);
  GameObject* chainObject = world->Instantiate(*tpl);
  auto* chain = chainObject->GetComponent<Chain>();
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(chain->unlockJoint.Get(), nullptr);
  auto* body = chain->unlockJoint->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic) << "held in place until opened";
  ASSERT_FALSE(chain->unlockColliders.empty());
  // Held as a Ref because the object is expected to be destroyed during the later frames. The Ref
  // then reads null, where a raw pointer would dangle.
  Ref<GameObject> blocker = chain->unlockColliders.front();
  ASSERT_NE(blocker->GetComponent<BoxCollider>(), nullptr);
  EXPECT_FALSE(blocker->GetComponent<BoxCollider>()->isTrigger) << "it bars the way";
  auto* lock = chainObject->GetComponentInChildren<Lock>();
  ASSERT_NE(lock, nullptr);
  // Compares with the instance's own Chain, so a reference still pointing at the template would
  // fail.
  EXPECT_EQ(lock->lockable.Get(), chain);
  ASSERT_NE(lock->topMeshRenderer.Get(), nullptr);

  Services();
  RunFrames(2, kPhysicsStep);
  // Sampled just before the lock opens, so the distance measured later leaves out any settling in
  // the first two steps.
  const Vector3 start = chain->unlockJoint->transform().position();
  lock->Unlock();
  EXPECT_TRUE(lock->IsUnlocked());
  // No frame runs between Unlock() and these checks, so the body has to be released within the
  // call itself.
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(body->constraints, RigidbodyConstraints::None);
  ASSERT_NE(lock->GetComponent<Rigidbody>(), nullptr) << "the lock drops free";
  EXPECT_EQ(lock->rb.Get(), lock->GetComponent<Rigidbody>());
  EXPECT_EQ(MediumImpacts(), 1);
  RunFrames(10, kPhysicsStep);
  EXPECT_EQ(blocker.Get(), nullptr);
  const Vector3 moved = chain->unlockJoint->transform().position() - start;
  // The dot product keeps only movement along the chain's forward. With a level forward, a
  // straight drop of one unit scores 0 and would not reach 0.5.
  EXPECT_GT(math::Dot(moved, chainObject->transform().forward()), 0.5f) << "pushed along the chain's forward";
  EXPECT_LT(lock->transform().position().y, 0.72f) << "the lock falls";
}

// The lock is built by hand with no lockable set, so Unlock() has to work without anything to
// release. No frame runs either, so the tint has to reach the renderer directly.
TEST_F(UnlockTemplates, ALockTintsItsTopAndReleasesNothingWhenUnwired) {
  GameObject* g = world->CreateGameObject("Lock");
  auto* top = world->CreateGameObject("Top", &g->transform())->AddComponent<MeshRenderer>();
  auto* lock = g->AddComponent<Lock>();
  lock->topMeshRenderer = top;
  // The channels all differ, so a swapped one would show up in the green value.
  lock->SetTopColor(Color{0.2f, 0.4f, 0.6f, 1});
  EXPECT_FLOAT_EQ(top->color.g, 0.4f);
  lock->Unlock();
  EXPECT_TRUE(lock->IsUnlocked());
  EXPECT_EQ(g->GetComponent<Rigidbody>(), nullptr) << "addUnlockRigidbody is off";
}

}  // namespace
}  // namespace bistro::testing
