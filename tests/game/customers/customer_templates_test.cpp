// The shipped customer and emoji templates load and are wired as the game
// needs them: three regular looks, the VIP look, the happy and love emojis.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "shipped_templates.h"
#include "customer_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "game/customers/emoji.h"
#include "game/presentation/effects_manager.h"
#include "temp_assets.h"

namespace bistro::testing {
namespace {

// Reads the real assets, so these tests fail when a template is edited in a way the game code
// cannot use, even if no code has changed.
class CustomerTemplates : public CustomerFixture {
 protected:
  static GameObject* Load(const std::string& name) { return LoadShipped(name); }
  static bool InSpriteSheet(const std::string& name) { return InShippedSpriteSheet(name); }
  // The materials and colours a look is made of.
  static std::set<std::string> Look(const GameObject& g) {
    // Being a set, it ignores the order of the renderers and any repeats: two templates have the
    // same look when they use the same materials and colours, however many parts wear them.
    std::set<std::string> look;
    for (const MeshRenderer* r : g.GetComponentsInChildren<MeshRenderer>(true))
      look.insert(r->material + "/" + std::to_string(r->color.r) + std::to_string(r->color.g));
    return look;
  }
};

// The name is both the asset under Characters/ and the suffix of the test's name, so it may hold
// only letters, digits and underscores. The vip flag adds the body weight checks.
struct LookCase {
  const char* name;
  bool vip;
};

class Looks : public CustomerTemplates, public ::testing::WithParamInterface<LookCase> {};

// The checks are made on a spawned copy, not on the template, because the copy is what plays. They
// also show that its references lead to its own parts and not back into the template.
TEST_P(Looks, AreCustomersThatWalkSitAndEat) {
  const LookCase& c = GetParam();
  GameObject* tpl = Load(std::string("Characters/") + c.name);
  ASSERT_NE(tpl, nullptr);
  const Customer* shape = tpl->GetComponent<Customer>();
  ASSERT_NE(shape, nullptr);
  Customer* guestCopy = world->Instantiate(*shape, {1, 0, 1}, math::kIdentity);
  ASSERT_NE(guestCopy, nullptr);
  GameObject& g = guestCopy->gameObject();
  EXPECT_EQ(g.layer, Layers::NameToLayer("Customer"));
  ASSERT_TRUE(guestCopy->agent);
  EXPECT_GE(guestCopy->agent->speed, 3.0f);
  EXPECT_LE(guestCopy->agent->speed, 3.5f);
  EXPECT_GT(guestCopy->agent->radius, 0.2f);
  ASSERT_TRUE(guestCopy->obstacle);
  // A customer starts out walking, so the agent has to lead; the obstacle takes over only on
  // arrival.
  EXPECT_FALSE(guestCopy->obstacle->enabled());
  ASSERT_TRUE(guestCopy->rb);
  EXPECT_TRUE(guestCopy->rb->isKinematic) << "it walks by its agent, not by physics (and costs Bullet nothing awake)";
  EXPECT_NE(g.GetComponent<CapsuleCollider>(), nullptr);
  ASSERT_TRUE(guestCopy->humanoidAnimationControl);
  EXPECT_EQ(&guestCopy->humanoidAnimationControl->gameObject(), &g);
  ASSERT_TRUE(guestCopy->humanoidAnimationControl->skin);
  ASSERT_TRUE(guestCopy->eatingParticles);
  EXPECT_TRUE(guestCopy->eatingParticles->transform().IsChildOf(g.transform()));
  EXPECT_FALSE(guestCopy->eatingParticles->isPlaying()) << "only while eating";
  // At or below this limit a customer eats without any animation, so a shorter time in the asset
  // would leave the eating skin and crumbs unused.
  EXPECT_GT(guestCopy->eatTime, Customer::kMinAnimatedEatTime);
  EXPECT_TRUE(InSpriteSheet(guestCopy->Icon.name)) << guestCopy->Icon.name;
  EXPECT_NE(g.transform().Find("Model/Head"), nullptr) << "the emoji floats over the head";
  EXPECT_GT(g.GetComponentsInChildren<MeshRenderer>().size(), 4u);
  if (c.vip) {
    ASSERT_NE(guestCopy->Body(), nullptr);
    // The start weight lies strictly between the ends, so the VIP already looks heavy and still
    // has room to gain.
    EXPECT_GT(guestCopy->endWeight, 0);
    EXPECT_LT(guestCopy->endWeight, Customer::kMaxWeight);
    EXPECT_FLOAT_EQ(guestCopy->Body()->GetBlendShapeWeight(0), guestCopy->endWeight) << "starts at its weight";
    // The growth scales the weight by this curve, so it has to end at 1 for the body to reach
    // endWeight.
    EXPECT_NEAR(guestCopy->fatCurve.Evaluate(0), 0, 1e-5);
    EXPECT_NEAR(guestCopy->fatCurve.Evaluate(1), 1, 1e-5);
  }

  // It eats with its own animation and crumbs.
  guestCopy->StartEatAnim();
  // Called directly, the crumbs start with no frame in between; the 0.1 s wait seen after Feed is
  // not part of this call.
  EXPECT_TRUE(guestCopy->eatingParticles->isPlaying());
  guestCopy->StopEatAnim();
  EXPECT_FALSE(guestCopy->eatingParticles->isPlaying());
}

// The last argument names each case after its look, so a failure reads CustomerVIP and not a bare
// index.
INSTANTIATE_TEST_SUITE_P(Shipped, Looks,
                         ::testing::Values(LookCase{"Customer1", false}, LookCase{"Customer2", false},
                                           LookCase{"Customer3", false}, LookCase{"CustomerVIP", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CustomerTemplates, TheLooksAndIconsDiffer) {
  std::set<std::set<std::string>> looks;
  std::set<std::string> icons;
  for (const char* name : {"Characters/Customer1", "Characters/Customer2", "Characters/Customer3",
                           "Characters/CustomerVIP"}) {
    GameObject* tpl = Load(name);
    ASSERT_NE(tpl, nullptr);
    looks.insert(Look(*tpl));
    icons.insert(tpl->GetComponent<Customer>()->Icon.name);
  }
  // Equal entries merge in a set, so a size of four means that no two of the four templates share
  // a look, and likewise for the icons.
  EXPECT_EQ(looks.size(), 4u);
  EXPECT_EQ(icons.size(), 4u);
}

TEST_F(CustomerTemplates, AManagerSpawnsFromTheShippedLooks) {
  CustomerManager* m = AddManager();
  // Whatever the manager came with is dropped, so a name seen below can only belong to a shipped
  // look.
  m->customerPrefabs.clear();
  for (const char* name : {"Characters/Customer1", "Characters/Customer2", "Characters/Customer3"})
    if (GameObject* tpl = Load(name)) m->customerPrefabs.emplace_back(tpl->GetComponent<Customer>());
  // The loop above skips a template that fails to load; this count is what reports it.
  ASSERT_EQ(m->customerPrefabs.size(), 3u);
  std::set<std::string> seen;
  // With even draws, the chance that 40 spawns miss one of the three looks is about 3 × (2/3)^40,
  // below one in a million.
  for (int i = 0; i < 40; ++i) {
    m->SpawnNew();
    // This relies on SpawnNew adding the new customer at the end of the list.
    seen.insert(m->customers.back()->gameObject().name);
  }
  EXPECT_EQ(seen.size(), 3u) << "every look comes out";
}

// The same prefab: text has to fill two kinds of field: Customer components in the manager's lists
// and whole objects in the effects service. Cook stands after the manager in the scene, so
// mainPlayer can be found only once the later children exist.
TEST_F(CustomerTemplates, ASceneNamesTheLooksAsTemplatesOfTheManagerAndTheEffects) {
  TempAssets assets;
  assets.Write("Test/Services", R"({ "name": "Services", "children": [
      { "name": "CustomerManager", "components": [ { "type": "CustomerManager",
          "customerPrefabs": ["prefab:Characters/Customer1", "prefab:Characters/Customer2", "prefab:Characters/Customer3"],
          "vipCustomerPrefabs": ["prefab:Characters/CustomerVIP"], "mainPlayer": "Cook" } ] },
      { "name": "Effects", "components": [ { "type": "EffectsManager",
          "emojiHappyPrefab": "prefab:Effects/EmojiHappy", "emojiLovePrefab": "prefab:Effects/EmojiLove" } ] },
      { "name": "Cook" } ] })");
  GameObject* tpl = Load("Test/Services");
  ASSERT_NE(tpl, nullptr);
  auto* m = tpl->GetComponentInChildren<CustomerManager>(true);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->customerPrefabs.size(), 3u);
  // The size alone would also be right for a list of empty references, so each entry is checked.
  for (const Ref<Customer>& c : m->customerPrefabs) EXPECT_TRUE(c);
  ASSERT_EQ(m->vipCustomerPrefabs.size(), 1u);
  EXPECT_TRUE(m->vipCustomerPrefabs[0]);
  EXPECT_TRUE(m->mainPlayer);
  auto* effects = tpl->GetComponentInChildren<EffectsManager>(true);
  ASSERT_NE(effects, nullptr);
  ASSERT_TRUE(effects->emojiHappyPrefab);
  EXPECT_NE(effects->emojiHappyPrefab->GetComponent<Emoji>(), nullptr);
  ASSERT_TRUE(effects->emojiLovePrefab);
  EXPECT_NE(effects->emojiLovePrefab->GetComponent<Emoji>(), nullptr);
}

struct EmojiCase {
  const char* name;
  const char* sprite;
};

class Emojis : public CustomerTemplates, public ::testing::WithParamInterface<EmojiCase> {};

TEST_P(Emojis, ShowTheirFaceAndCleanUpAfterThemselves) {
  GameObject* tpl = Load(std::string("Effects/") + GetParam().name);
  ASSERT_NE(tpl, nullptr);
  const Emoji* shape = tpl->GetComponent<Emoji>();
  ASSERT_NE(shape, nullptr);
  ASSERT_TRUE(shape->emojiImage);
  EXPECT_EQ(shape->emojiImage->sprite.name, GetParam().sprite);
  // The check before this compares only names; this one makes sure the shipped sheet really holds
  // a picture under that name.
  EXPECT_TRUE(InSpriteSheet(GetParam().sprite));
  ASSERT_TRUE(shape->canvas);
  EXPECT_NE(shape->canvas->GetComponentInChildren<ui::Canvas>(true), nullptr);
  EXPECT_GT(shape->duration, 0);

  // Spawned the way the effects service does it.
  auto* effects = world->CreateGameObject("Effects")->AddComponent<EffectsManager>();
  // The field filled here and the spawn call chosen below must go by the same name, or the service
  // would spawn from a field that was never set.
  if (std::string(GetParam().name) == "EmojiHappy")
    effects->emojiHappyPrefab = tpl;
  else
    effects->emojiLovePrefab = tpl;
  GameObject* spawned = std::string(GetParam().name) == "EmojiHappy"
                            ? effects->SpawnEmojiHappy({0, 2, 0}, {2, 2, 2})
                            : effects->SpawnEmojiLove({0, 2, 0}, {2, 2, 2});
  ASSERT_NE(spawned, nullptr);
  Ref<GameObject> ref = spawned;
  // The two waits split the life in half: at the midpoint the emoji has climbed more than 0.5 from
  // its start at height 2, and 0.1 s after its full duration it is gone. The duration is read from
  // the template, which outlives the spawned copy.
  RunSeconds(shape->duration * 0.5f);
  ASSERT_TRUE(ref);
  EXPECT_GT(spawned->transform().position().y, 2.5f) << "rising";
  RunSeconds(shape->duration * 0.5f + 0.1f);
  EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Emojis,
                         ::testing::Values(EmojiCase{"EmojiHappy", "emoji_happy"}, EmojiCase{"EmojiLove", "emoji_love"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bistro::testing
