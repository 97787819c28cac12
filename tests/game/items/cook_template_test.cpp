// The shipped cook, joystick, camera rig and joystick setting templates load,
// are wired as the character needs, and the cook walks when steered.
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "engine/anim/anim_component_list.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/motion/motion_component_list.h"
#include "engine/motion/smooth_follow.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_component_list.h"
#include "game/items/items_count.h"
#include "game/items/register_character.h"
#include "game/items/stack_item.h"
#include "game/register.h"

namespace bistro::testing {
namespace {

// Runs the checks on shipped templates in place of the hand-built cook. The fixture's own Cook is
// not called, so members such as body, carrier and input stay null here, and tests fetch
// components from the spawned object instead.
class CookTemplateTest : public CharacterFixture {
 protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    ComponentRegistry& r = ComponentRegistry::Global();
    r.Add<BoxCollider>();
    r.Add<CapsuleCollider>();
    r.Add<Rigidbody>();
    r.Add<MeshRenderer>();
    r.Add<Camera>();
    ui::RegisterUiComponents(r);
    RegisterAnimComponents(r);
    RegisterMotionComponents(r);
    RegisterItemsComponents(r);
    RegisterPresentationComponents(r);
    RegisterCharacterComponents(r);
    // The shipped layer names ("Player" for the cook).
    std::optional<std::string> settings = AssetRoots::Resolve("data/physics");
    ASSERT_TRUE(settings.has_value());
    ASSERT_TRUE(world->GetSystem<PhysicsWorld>().LoadSettings(*settings));
  }
  // Uses EXPECT because gtest's ASSERT macros only work in functions that return void. A failed
  // load is reported here and returned as null, so the caller has to check before going on.
  GameObject* Load(const std::string& name) {
    GameObject* g = Resources::Load(name);
    EXPECT_NE(g, nullptr) << name << ": "
                          << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    return g;
  }
  // Returns null when the template doesn't load, and then mp keeps its old value, null at first.
  GameObject* SpawnCook(const Vector3& at) {
    GameObject* tpl = Load("Characters/Cook");
    if (!tpl) return nullptr;
    GameObject* cook = world->Instantiate(*tpl, at, math::kIdentity);
    mp = cook->GetComponent<MainPlayer>();
    return cook;
  }
  MainPlayer* mp = nullptr;
};

TEST_F(CookTemplateTest, TheCookIsWiredTheWayTheCharacterNeedsIt) {
  GameObject* cook = SpawnCook({0, 0, 0});
  ASSERT_NE(cook, nullptr);
  // One frame lets the start steps run before the wiring is read.
  RunFrames(1);
  auto* cooksCarrier = cook->GetComponent<Player>();
  ASSERT_NE(cooksCarrier, nullptr);
  EXPECT_TRUE(cooksCarrier->isMainPlayer);
  ASSERT_TRUE(cooksCarrier->stack);
  EXPECT_EQ(cooksCarrier->stack->gameObject().name, "Hands");
  EXPECT_TRUE(cooksCarrier->itemsCount);
  EXPECT_TRUE(cooksCarrier->maxIndicator);
  // The carrier holds its control through an interface, so the component is cast to that interface
  // and the two pointers compare as the same type.
  EXPECT_EQ(cooksCarrier->humanoidAnimationControl.Get(),
            static_cast<IHumanoidAnimationControl*>(cook->GetComponent<HumanoidAnimationControl>()));

  ASSERT_NE(mp, nullptr);
  EXPECT_EQ(MainPlayer::Instance.Get(), mp);
  EXPECT_EQ(mp->player.Get(), cooksCarrier);
  EXPECT_TRUE(mp->rigidBody);
  EXPECT_FALSE(mp->rigidBody->isKinematic) << "the walker drives a dynamic body";
  ASSERT_TRUE(mp->model);
  EXPECT_EQ(mp->model->transform().parent()->gameObject().name, "Pivot");
  auto* cookSkin = dynamic_cast<CookSkin*>(mp->CurrentSkin());
  ASSERT_NE(cookSkin, nullptr);
  EXPECT_TRUE(cookSkin->animator);
  EXPECT_TRUE(cookSkin->leftRollerSkate && cookSkin->rightRollerSkate && cookSkin->magnet);
  // No level or pads were made in this test, and the skates are expected to be hidden in that
  // state.
  EXPECT_FALSE(cookSkin->leftRollerSkate->gameObject().activeSelf());
  EXPECT_EQ(mp->humanoidAnimationControl->skin.Get(), static_cast<ISkin*>(cookSkin));

  auto* in = cook->GetComponent<MobileInput>();
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(in->joystickCanvas && in->joystickBackground && in->joystick);
  EXPECT_FALSE(in->joystickCanvas->activeSelf());
  auto* turnToward = cook->GetComponent<TurnTowardVelocity>();
  ASSERT_NE(turnToward, nullptr);
  // The walker's turning must act on the model's parent, the pivot, and not on the root that
  // carries the body.
  EXPECT_EQ(turnToward->target.Get(), &mp->model->transform().parent()->gameObject().transform());
  EXPECT_GT(cook->GetComponentsInChildren<MeshRenderer>().size(), 5u) << "a body, a head and a chef hat at least";
}

TEST_F(CookTemplateTest, SteeredByTheJoystickTheShippedCookWalksAndTheRigFollows) {
  Floor();
  GameObject* cook = SpawnCook({0, 0, 0});
  ASSERT_NE(cook, nullptr);
  GameObject* rigTpl = Load("Cameras/CameraRig");
  ASSERT_NE(rigTpl, nullptr);
  GameObject* rig = world->Instantiate(*rigTpl);
  auto* follow = rig->GetComponent<SmoothFollow>();
  ASSERT_NE(follow, nullptr);
  // The test supplies the target, and does so before the first frame so the rig follows from the
  // start.
  follow->target = &cook->transform();
  RunFrames(2);
  ASSERT_NE(Camera::Main(*world), nullptr);

  const Vector2 start{540, 600};
  Touch(start);
  auto* in = cook->GetComponent<MobileInput>();
  EXPECT_TRUE(in->joystickCanvas->activeSelf());
  // A drag of exactly maxDist pushes the stick to its full reach. 45 frames for 1.5 seconds means
  // 30 frames a second.
  DragTo(start + Vector2{0, in->maxDist}, 45);  // 1.5 s up the screen
  const Vector3 p = cook->transform().position();
  const float walked = 1.5f * MainPlayer::kFluidMovementSpeed;
  // Up the screen is 30 degrees from +z towards +x in the world, so the distance splits into its
  // sine, 0.5, on x and its cosine, 0.866, on z. At a speed of 4, for example, 6 units walked
  // would give about 3 and 5.2.
  EXPECT_NEAR(p.x, 0.5f * walked, 0.4f);
  EXPECT_NEAR(p.z, 0.8660254f * walked, 0.6f);
  EXPECT_NEAR(p.y, 0, 0.01f);
  // Read from the model, since the root itself isn't what turns. An x of 0.5 is the same 30
  // degrees as the walk.
  const Vector3 facing = mp->model->transform().forward();
  EXPECT_NEAR(facing.x, 0.5f, 0.05f) << "the model faces the walk";
  Lift();
  // The rig trails a moving cook, so it gets time to close the gap after the lift. The rig's own
  // origin has to land on the cook, which means any camera offset belongs further down inside the
  // rig.
  RunSeconds(1.5f);
  EXPECT_LT(math::Distance(rig->transform().position(), cook->transform().position()), 0.05f);
}

TEST_F(CookTemplateTest, ThePanelCountsWhatTheCookCarriesAndTheMarkerShowsAFullPile) {
  GameObject* cook = SpawnCook({0, 0, 0});
  ASSERT_NE(cook, nullptr);
  RunFrames(1);
  auto* cooksCarrier = cook->GetComponent<Player>();
  Stack* hands = cooksCarrier->stack.Get();
  // Lowers the limit so that two items already make a full pile, which is what brings up the
  // marker.
  hands->maxNumItems = 2;
  for (int i = 0; i < 2; ++i) {
    GameObject* g = world->CreateGameObject("BurgerRaw");
    g->AddComponent<StackItem>()->itemType = ItemType::Raw;
    hands->AddItem(g->GetComponent<StackItem>());
  }
  // The items went straight onto the stack, not through the carrier, so the carrier is told to
  // recount by hand.
  cooksCarrier->UpdateItemsCount(hands);
  RunFrames(1);
  ItemCount* raw = cooksCarrier->itemsCount->rawCount.Get();
  ASSERT_NE(raw, nullptr);
  EXPECT_TRUE(raw->gameObject().activeSelf());
  EXPECT_EQ(raw->countText->text, "2");
  EXPECT_TRUE(cooksCarrier->maxIndicator->activeSelf());
}

TEST_F(CookTemplateTest, TheJoystickSettingTemplateMakesTheManager) {
  GameObject* tpl = Load("Services/JoystickManager");
  ASSERT_NE(tpl, nullptr);
  GameObject* g = world->Instantiate(*tpl);
  // No frame is run in between, so the manager has to set Instance during Instantiate and not in a
  // later start step.
  EXPECT_EQ(JoystickManager::Instance.Get(), g->GetComponent<JoystickManager>());
}

}  // namespace
}  // namespace bistro::testing
