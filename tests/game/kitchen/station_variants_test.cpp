// The named cookers and drink machines are small variants of one template per
// kind of station: each keeps its own root name (saved piles are keyed by it),
// has its own dish and colour, and is the shared station in every other part.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/field_json.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

// A reference written from inside the template, made independent of its root's name.
Json RootRelative(Json value, const std::string& rootName) {
  // Rewrites text that names the root so that two differently named templates compare equal. With
  // root "BurgerCooker", the value "BurgerCooker" becomes "." and "BurgerCooker/Hood" becomes
  // "./Hood"; other text comes back unchanged.
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if (s == rootName) return ".";
    // The slash belongs to the prefix test, so with root "Cooker" a value such as "CookerTop/Lid"
    // is left alone. The cut skips the name and its slash: for "Cooker/Hood" it starts at 7.
    if (s.rfind(rootName + "/", 0) == 0) return "./" + s.substr(rootName.size() + 1);
  } else if (value.is_array() || value.is_object()) {
    // Lists and nested objects are rewritten value by value in place, so a reference at any depth
    // is made relative. Keys are not touched.
    for (auto& v : value) v = RootRelative(v, rootName);
  }
  return value;
}

// Every object and component of a template as "path|what" -> its values; the root's name is left out.
void CollectStationParts(const GameObject& object, const std::string& path, const std::string& rootName,
                         std::map<std::string, Json>& out) {
  const Transform& t = object.transform();
  // The root has an empty path, so its own entry is "|GameObject". Its name is not among the
  // values, since a variant must differ there.
  out[path + "|GameObject"] = {{"active", object.activeSelf()},
                               {"tag", object.tag},
                               {"layer", object.layer},
                               {"position", json_field::Codec<Vector3>::Write(t.localPosition())},
                               {"rotation", json_field::Codec<Vector3>::Write(t.localEulerAngles())},
                               {"scale", json_field::Codec<Vector3>::Write(t.localScale())}};
  // Counts the components of each type on this object, so two of one type get "#0" and "#1" in
  // component order instead of overwriting each other.
  std::map<std::string, int> seen;
  for (size_t i = 1; i < object.components().size(); ++i) {  // 0 is the transform
    const Component& c = *object.components()[i];
    FieldWriter w;
    c.WriteFields(w);
    // Added beside the component's own fields, so a component switched off in just one of the
    // templates shows up as a difference.
    w.json()["enabled"] = c.enabled();
    const std::string type = c.TypeName();
    out[path + "|" + type + "#" + std::to_string(seen[type]++)] = RootRelative(w.json(), rootName);
  }
  // Walks depth first. Children of the root get a bare name such as "Hood", deeper ones a joined
  // path such as "CookedPile/Rim", which is the form colouredParts uses.
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i)->gameObject();
    CollectStationParts(child, path.empty() ? child.name : path + "/" + child.name, rootName, out);
  }
}

// Starts from an empty path, so the keys of the shared station and of a variant line up although
// their roots have different names.
std::map<std::string, Json> StationParts(const GameObject& root) {
  std::map<std::string, Json> out;
  CollectStationParts(root, "", root.name, out);
  return out;
}

// One shipped variant: its template, the shared template it is compared with, and the differences
// it is allowed. Any difference not listed here fails the test.
struct VariantCase {
  const char* name;
  const char* base;
  std::vector<std::string> itemFields;  // on the root's station component: "field=item template name"
  const char* colour;
  std::vector<std::string> colouredParts;
};

const std::vector<std::string> kCookerColoured = {"Hood", "HoodPostLeft", "HoodPostRight", "CookedPile/Rim"};
const std::vector<std::string> kMachineColoured = {"Head", "FilledPile/Rim"};

class StationVariants : public KitchenFixture, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(StationVariants, DifferFromTheSharedStationOnlyInDishAndColour) {
  const VariantCase& c = GetParam();
  GameObject* base = Resources::Load(std::string("Stations/") + c.base);
  GameObject* variant = Resources::Load(std::string("Stations/") + c.name);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(variant, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  EXPECT_EQ(variant->name, c.name) << "saved piles are keyed by the station's own name";

  std::map<std::string, Json> shared = StationParts(*base);
  std::map<std::string, Json> own = StationParts(*variant);
  // The key of the station component on the root, for example "|Cooker#0". It relies on the
  // component type having the same name as the shared template.
  const std::string station = std::string("|") + c.base + "#0";
  ASSERT_TRUE(own.count(station)) << c.base;
  // Each entry is split at its "=": "filledItemPrefab=Slushie" gives field "filledItemPrefab" and
  // item "Slushie". Once checked, the field is erased from both maps, so the full comparison below
  // no longer sees the permitted difference.
  for (const std::string& item : c.itemFields) {
    const std::string field = item.substr(0, item.find('='));
    EXPECT_EQ(own[station][field], item.substr(item.find('=') + 1)) << field;
    EXPECT_TRUE(shared[station][field].is_null()) << "the shared station has no dish of its own: " << field;
    own[station].erase(field);
    shared[station].erase(field);
  }
  // The material is checked and then erased on both sides in the same way. The rest of the
  // renderer's values stay in the maps and must still match.
  for (const std::string& part : c.colouredParts) {
    const std::string key = part + "|MeshRenderer#0";
    ASSERT_TRUE(own.count(key)) << part;
    EXPECT_EQ(own[key]["material"], c.colour) << part;
    EXPECT_NE(shared[key]["material"], c.colour) << part << ": the colour is the variant's";
    own[key].erase("material");
    shared[key].erase("material");
  }
  // Everything else, object by object and field by field, is the shared station.
  for (const auto& [key, values] : shared) {
    auto it = own.find(key);
    if (it == own.end()) {
      // Recorded without stopping, so one run lists each missing part as well as each differing
      // one.
      ADD_FAILURE() << "missing " << key;
      continue;
    }
    EXPECT_EQ(it->second, values) << key;
  }
  // The loop above goes through the shared station's keys only, so parts that just the variant has
  // need this second pass.
  for (const auto& [key, values] : own) EXPECT_TRUE(shared.count(key)) << "extra " << key;
}

// The last argument names each test after its template, so a failure reads as "BurgerCooker" and
// not as an index. Names must be unique within the suite and made of characters googletest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Shipped, StationVariants,
    ::testing::Values(
        VariantCase{"BurgerCooker", "Cooker", {"cookedItemPrefab=BurgerCooked", "rawItemPrefab=BurgerRaw"},
                    "PlasticRed", kCookerColoured},
        VariantCase{"FriesCooker", "Cooker", {"cookedItemPrefab=FriesCooked", "rawItemPrefab=FriesRaw"},
                    "PlasticYellow", kCookerColoured},
        VariantCase{"PizzaCooker", "Cooker", {"cookedItemPrefab=PizzaCooked", "rawItemPrefab=PizzaRaw"},
                    "PlasticOrange", kCookerColoured},
        VariantCase{"HotdogCooker", "Cooker", {"cookedItemPrefab=HotdogCooked", "rawItemPrefab=HotdogRaw"},
                    "PlasticPink", kCookerColoured},
        VariantCase{"DonutCooker", "Cooker", {"cookedItemPrefab=DonutCooked", "rawItemPrefab=DonutRaw"},
                    "PlasticPurple", kCookerColoured},
        VariantCase{"SlushieMachine", "DrinkMachine", {"filledItemPrefab=Slushie"}, "PlasticBlue", kMachineColoured},
        VariantCase{"CoffeeCupMachine", "DrinkMachine", {"filledItemPrefab=CoffeeCup"}, "WoodDark",
                    kMachineColoured}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bistro::testing
