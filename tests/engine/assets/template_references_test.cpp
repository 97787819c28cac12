// References between templates: "prefab:" references may go both ways
// (a dish and its item template), while a template that would copy itself
// is still refused.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "temp_assets.h"
#include "test_components.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class TemplateReferencesTest : public AssetsFixture {};

TEST_F(TemplateReferencesTest, TwoTemplatesMayReferToEachOther) {
  assets.Write("Food/Burger", R"({"name": "Burger", "components": [{"type": "Station", "itemPrefab": "prefab:Items/Burger"}]})");
  assets.Write("Items/Burger", R"({"name": "BurgerItem", "components": [{"type": "Station", "itemPrefab": "prefab:Food/Burger"}]})");
  // Only the item is asked for, and the dish comes in through its reference. The dish refers back
  // to an item that is still being loaded, so that reference has to bind to the unfinished object.
  // Starting a second load would never end, or would give a second item and fail the address check
  // below.
  GameObject* item = Resources::Load("Items/Burger");
  ASSERT_NE(item, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
  GameObject* food = item->GetComponent<Station>()->itemPrefab.Get();
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->name, "Burger");
  EXPECT_EQ(food->GetComponent<Station>()->itemPrefab.Get(), item);
  EXPECT_EQ(Resources::Load("Food/Burger"), food);  // one parse each
}

TEST_F(TemplateReferencesTest, ATemplateMayReferToItself) {
  assets.Write("Self", R"({"name": "Self", "components": [{"type": "Station", "itemPrefab": "prefab:Self"}]})");
  GameObject* self = Resources::Load("Self");
  ASSERT_NE(self, nullptr);
  // A reference only points at the template and copies nothing, so a template that names itself
  // does not grow without end.
  EXPECT_EQ(self->GetComponent<Station>()->itemPrefab.Get(), self);
}

TEST_F(TemplateReferencesTest, CopyingATemplateThatIsStillBeingLoadedIsRefused) {
  // The errors climb back up the chain. Loading A follows its reference to B, and B wants a copy
  // of A, which is not finished, so that copy is refused. CopyOfA then reports A as missing, B
  // fails, and A is left with a broken reference to B and fails too. Pointing at an unfinished
  // template is allowed, but copying one is not.
  ExpectError("the template contains itself");
  ExpectError("broken reference \"prefab:B\"");
  ExpectError("prefab: missing template \"A\"");
  assets.Write("A", R"({"name": "A", "components": [{"type": "Station", "itemPrefab": "prefab:B"}]})");
  assets.Write("B", R"({"name": "B", "children": [{"name": "CopyOfA", "prefab": "A"}]})");
  EXPECT_EQ(Resources::Load("A"), nullptr);
  bool found = false;
  for (auto& e : Resources::LastErrors()) found |= e.find("contains itself") != std::string::npos;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace bistro::testing
