// Components looked up by type: by exact type, by a base type, by an interface beside
// Component, and a subclass without its own registration; the kept answers (a second
// lookup, another object of the same type) read the same as the first.
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual int Greet() const = 0;
};

class Animal : public Component {
  BISTRO_COMPONENT(Animal)
 public:
  template <class V>
  void Fields(V&) {}
};
BISTRO_COMPONENT_IMPL(Animal)

class Dog : public Animal, public Greeter {
  BISTRO_COMPONENT(Dog)
 public:
  template <class V>
  void Fields(V&) {}
  int Greet() const override { return 1; }
};
BISTRO_COMPONENT_IMPL(Dog)

// No registration of its own: it is still told apart from its base.
struct Puppy : Dog {};

class Stone : public Component {
  BISTRO_COMPONENT(Stone)
 public:
  template <class V>
  void Fields(V&) {}
};
BISTRO_COMPONENT_IMPL(Stone)

class ComponentTypeTest : public WorldFixture {};

TEST_F(ComponentTypeTest, LookupsByTypeFindExactlyWhatIsOfThatType) {
  GameObject* dog = world->CreateGameObject("Dog");
  Dog* d = dog->AddComponent<Dog>();
  GameObject* puppy = world->CreateGameObject("Puppy");
  Puppy* p = puppy->AddComponent<Puppy>();
  GameObject* stone = world->CreateGameObject("Stone");
  Stone* s = stone->AddComponent<Stone>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(dog->GetComponent<Dog>(), d);
    EXPECT_EQ(dog->GetComponent<Animal>(), d);
    EXPECT_EQ(dog->GetComponent<Greeter>(), static_cast<Greeter*>(d));
    EXPECT_EQ(dog->GetComponent<Puppy>(), nullptr);
    EXPECT_EQ(dog->GetComponent<Stone>(), nullptr);
    EXPECT_EQ(puppy->GetComponent<Puppy>(), p);
    EXPECT_EQ(puppy->GetComponent<Dog>(), p);
    EXPECT_EQ(puppy->GetComponent<Greeter>()->Greet(), 1);
    EXPECT_EQ(stone->GetComponent<Animal>(), nullptr);
    EXPECT_EQ(stone->GetComponent<Greeter>(), nullptr);
    EXPECT_EQ(stone->GetComponent<Stone>(), s);
    EXPECT_EQ(world->FindObjectsOfType<Animal>().size(), 2u);
    EXPECT_EQ(world->FindObjectsOfType<Greeter>().size(), 2u);
    EXPECT_EQ(world->FindObjectsOfType<Puppy>().size(), 1u);
  }
  EXPECT_NE(d->typeId(), p->typeId());
  EXPECT_EQ(world->CreateGameObject("Dog2")->AddComponent<Dog>()->typeId(), d->typeId());
}

}  // namespace
}  // namespace bistro::testing
