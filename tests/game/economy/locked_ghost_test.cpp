// A locked station or table shows as a faint ghost where it will stand; the
// ghost goes with the unlock, is never made for a pad restored as unlocked,
// and never takes part in physics or walking.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/locked_ghost.h"
#include "shipped_templates.h"
#include "unlock_fixture.h"

namespace bistro::testing {
namespace {

// From UnlockFixture come the world, Pad and the saved-state keys. A ghost is looked up after a
// frame has run, so the pad has started by then; each test keeps that order.
class LockedGhostTest : public UnlockFixture {
 protected:
  // Guards a table with a pad that costs 12 coins. The table hangs below the guarded object, so it
  // appears together with it. Gives null when the shipped template does not load, which is why
  // callers assert on the result first.
  UnlockArea* TablePad(const std::string& name) {
    GameObject* tableTpl = LoadShipped("Tables/RoundTable");
    if (!tableTpl) return nullptr;
    return Pad(name, 12, [&](GameObject& guarded) { world->Instantiate(*tableTpl, &guarded.transform()); });
  }
  UnlockArea* Kit(const std::string& kit) {
    GameObject* tpl = LoadShipped(kit);
    return tpl ? world->Instantiate(*tpl)->GetComponent<UnlockArea>() : nullptr;
  }
  // Renderers that show once `root` is active: every object from `root` down is active itself.
  static int ShownShapes(const Transform& root) {
    // The root's own active flag is not tested, because the guarded object may still be switched
    // off when it is counted. Further down, a child that is off drops out with its whole subtree,
    // even if something under it is on.
    int n = static_cast<int>(root.gameObject().GetComponents<MeshRenderer>().size());
    for (const Transform* child : root.children())
      if (child->gameObject().activeSelf()) n += ShownShapes(*child);
    return n;
  }
  static void ExpectFaintAndIntangible(const GameObject& ghost) {
    EXPECT_TRUE(ghost.activeInHierarchy());
    const std::vector<MeshRenderer*> shapes = ghost.GetComponentsInChildren<MeshRenderer>(true);
    // Without this an empty ghost would pass, since the loop below would have nothing to check.
    EXPECT_FALSE(shapes.empty());
    for (const MeshRenderer* r : shapes) {
      EXPECT_LT(r->color.a, 0.5f) << r->gameObject().Path();
      EXPECT_FALSE(r->castShadow) << r->gameObject().Path();
    }
    EXPECT_TRUE(ghost.GetComponentsInChildren<Collider>(true).empty()) << "a ghost must not block walking";
    EXPECT_TRUE(ghost.GetComponentsInChildren<NavMeshObstacle>(true).empty());
  }
};

TEST_F(LockedGhostTest, ALockedTableShowsItsGhostUntilTheUnlockTakesItAway) {
  UnlockArea* pad = TablePad("Table2Pad");
  ASSERT_NE(pad, nullptr);
  RunFrames(1);
  GameObject* ghost = pad->lockedGhost();
  ASSERT_NE(ghost, nullptr);
  ExpectFaintAndIntangible(*ghost);
  EXPECT_EQ(static_cast<int>(ghost->GetComponentsInChildren<MeshRenderer>(true).size()),
            ShownShapes(pad->unlockedGO->transform()))
      << "every shape of the table, nothing more";
  EXPECT_EQ(ghost->transform().position(), pad->unlockedGO->transform().position());

  // The price of 12 is paid in two parts: 5 leaves 7 owing and the pad stays locked, then 7 brings
  // it to zero and unlocks it.
  pad->AddCoins(5, true);
  RunFrames(1);
  EXPECT_NE(pad->lockedGhost(), nullptr) << "a part payment leaves the pad locked";
  pad->AddCoins(7, true);
  RunFrames(1);
  EXPECT_EQ(pad->lockedGhost(), nullptr);
  // A null lockedGhost() would also fit a ghost that was merely let go, so the whole world is
  // searched by name, inactive objects included.
  for (const Transform* t : world->FindObjectsOfType<Transform>(true))
    EXPECT_NE(t->gameObject().name, kLockedGhostName) << "the ghost is destroyed, not just hidden";
}

TEST_F(LockedGhostTest, APadRestoredAsUnlockedShowsNoGhost) {
  // The flag has to be stored before the pad is built and started, and the name in the key must
  // match the one given to TablePad, or the pad would come up locked.
  Prefs::SetInt(Key("Table2Pad", UnlockArea::kUnlockedKey), 1);
  UnlockArea* pad = TablePad("Table2Pad");
  ASSERT_NE(pad, nullptr);
  RunFrames(1);
  EXPECT_TRUE(pad->unlockedGO->activeInHierarchy());
  EXPECT_EQ(pad->lockedGhost(), nullptr);
  for (const Transform* t : world->FindObjectsOfType<Transform>(true))
    EXPECT_NE(t->gameObject().name, kLockedGhostName);
}

TEST_F(LockedGhostTest, AStationGhostIsItsFirstFormOnlyAndAWorkerPadHasNone) {
  UnlockArea* cooker = Kit("Kits/BurgerCookerPad");
  UnlockArea* waiter = Kit("Kits/WaiterPad");
  ASSERT_NE(cooker, nullptr);
  ASSERT_NE(waiter, nullptr);
  RunFrames(1);
  GameObject* ghost = cooker->lockedGhost();
  ASSERT_NE(ghost, nullptr);
  ExpectFaintAndIntangible(*ghost);
  const Transform* form0 = cooker->transform().Find("Station/BurgerCookerUpgrade/Forms/Form0");
  ASSERT_NE(form0, nullptr);
  // The count starts at Form0 rather than at the station, so a disc or a later form copied into
  // the ghost would make the two sums differ.
  EXPECT_EQ(static_cast<int>(ghost->GetComponentsInChildren<MeshRenderer>(true).size()), ShownShapes(*form0))
      << "the cooker as it comes up, without the upgrade pad's discs or the later forms";
  EXPECT_EQ(waiter->lockedGhost(), nullptr) << "workers walk in; there is no place to mark";
}

}  // namespace
}  // namespace bistro::testing
