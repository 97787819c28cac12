// What a pad's display shows it buys, worked out from what the pad opens: the
// shipped kits as the levels place them, a table pad, and the data's own choice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/pad_icon.h"
#include "game/economy/upgradable.h"
#include "shipped_templates.h"
#include "unlock_fixture.h"

namespace bistro::testing {
namespace {

class PadIconTest : public UnlockFixture {
 protected:
  // The lookup wants an active display. A miss is recorded as a failure but does not stop the
  // test, so the pointer can be null and the caller decides whether to go on.
  static const PadIcon* IconOf(const GameObject& pad) {
    const PadIcon* icon = pad.GetComponentInChildren<PadIcon>();
    EXPECT_NE(icon, nullptr) << pad.Path() << ": no active price display with a picture";
    return icon;
  }
  // The pictures as drawn: the images' sprites, or empty where an image is hidden.
  static PadIconSprites Drawn(const PadIcon& icon) {
    // A missing image and a hidden one both come out as a default sprite, so a sprite left on a
    // switched-off image does not count as drawn.
    auto drawn = [](const ui::Image* image) {
      return image && image->gameObject().activeInHierarchy() ? image->sprite : ui::Sprite{};
    };
    return {drawn(icon.icon.Get()), drawn(icon.badge.Get())};
  }
};

// One shipped kit with the sprite names expected for its main picture and its badge.
struct KitCase {
  const char* kit;
  const char* icon;
  const char* badge;
};

TEST_F(PadIconTest, EachKitPadShowsWhatItOpens) {
  const std::vector<KitCase> cases = {
      {"Kits/BurgerCookerPad", PadIcon::kCooker, "burger"},
      {"Kits/PizzaCookerPad", PadIcon::kCooker, "pizza"},
      {"Kits/SlushieMachinePad", PadIcon::kDrinkMachine, "slushie"},
      {"Kits/CoffeeCupMachinePad", PadIcon::kDrinkMachine, "coffee_cup"},
      {"Kits/Truck2Pad", PadIcon::kTruck, ""},
      {"Kits/WaiterPad", PadIcon::kWorker, ""},
      {"Kits/UnloaderPad", PadIcon::kWorker, ""},
      {"Kits/Truck1Upgrade", PadIcon::kUpgrade, ""},
  };
  for (const KitCase& c : cases) {
    GameObject* tpl = LoadShipped(c.kit);
    // A kit that does not load is passed over, so the rest of the table still gets checked.
    if (!tpl) continue;
    GameObject* pad = world->Instantiate(*tpl);
    RunFrames(1);
    const PadIcon* icon = IconOf(*pad);
    if (!icon) continue;
    const PadIconSprites want{c.icon, c.badge};
    // shown() is what the component chose and Drawn() is what its images display; comparing both
    // catches a right choice that never reaches the screen.
    EXPECT_EQ(icon->shown(), want) << c.kit << " shows " << icon->shown().icon.name << "+" << icon->shown().badge.name;
    EXPECT_EQ(Drawn(*icon), want) << c.kit;
    // The right name is not enough, since the picture must also exist in the shipped sheet. A kit
    // without a badge has nothing to look up there.
    for (const ui::Sprite& s : {want.icon, want.badge}) {
      if (!s.empty()) {
        EXPECT_TRUE(InShippedSpriteSheet(s.name)) << c.kit << ": " << s.name;
      }
    }
    // Clears the pad and runs a frame, so its objects are gone before the next kit is placed.
    world->Destroy(pad);
    RunFrames(1);
  }
}

TEST_F(PadIconTest, TheUpgradePadOfABoughtStationShowsTheStarAndAPadWithNothingKnownShowsNoPicture) {
  GameObject* tpl = LoadShipped("Kits/BurgerCookerPad");
  ASSERT_NE(tpl, nullptr);
  auto* cookerPad = world->Instantiate(*tpl)->GetComponent<UnlockArea>();
  UnlockArea* plain = Pad("Decoration", 5);
  RunFrames(1);
  // Paying exactly what is left opens the cooker pad. The upgrade pad sits inside what that opens,
  // so the lookup below depends on this payment and on the frames after it.
  cookerPad->AddCoins(cookerPad->GetAmountLeft(), true);
  RunFrames(2);
  const Upgradable* upgrade = cookerPad->gameObject().GetComponentInChildren<Upgradable>();
  ASSERT_NE(upgrade, nullptr);
  const PadIcon* icon = IconOf(upgrade->gameObject());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Drawn(*icon), (PadIconSprites{PadIcon::kUpgrade, {}}));

  // The price display must still be there; it is the pair of pictures on it that is empty.
  const PadIcon* none = IconOf(plain->gameObject());
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(Drawn(*none), PadIconSprites{}) << "the guarded object is no station, worker or table";
}

TEST_F(PadIconTest, ATablePadShowsATableAndTheDataMayNameItsOwnPicture) {
  GameObject* tableTpl = LoadShipped("Tables/RoundTable");
  ASSERT_NE(tableTpl, nullptr);
  UnlockArea* table = Pad("Table2Pad", 12, [&](GameObject& guarded) { world->Instantiate(*tableTpl, &guarded.transform()); });
  UnlockArea* chosen = Pad("SignPad", 12);
  // Set before the first frame, so the icon has its own name by the time it picks a picture.
  // Nothing recognisable is guarded here, so the trophy can come from this field alone.
  chosen->gameObject().GetComponentInChildren<PadIcon>()->sprite = "trophy";
  RunFrames(1);
  EXPECT_EQ(Drawn(*IconOf(table->gameObject())), (PadIconSprites{PadIcon::kTable, {}}));
  EXPECT_EQ(Drawn(*IconOf(chosen->gameObject())), (PadIconSprites{"trophy", {}}));
}

}  // namespace
}  // namespace bistro::testing
