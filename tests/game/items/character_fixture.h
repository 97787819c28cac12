// A world for the cook: an in-memory store, sampled input, a floor, and a cook
// built the way its template builds it (carrier with a pile, walker on a
// dynamic capsule body, touch input, animation control, the built-in skin
// with skates and magnet), plus stand-ins for the level's upgrade pads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_sampler.h"
#include "engine/motion/turn_toward_velocity.h"
#include "engine/motion/walker_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/main_player_upgradable.h"
#include "game/economy/main_player_upgradable2.h"
#include "game/economy/tips_upgradable.h"
#include "game/economy/upgrade_level.h"
#include "game/items/cook_skin.h"
#include "game/items/humanoid_animation_control.h"
#include "game/items/joystick_manager.h"
#include "game/items/main_player.h"
#include "game/items/mobile_input.h"
#include "game/items/player.h"
#include "game/items/roller_skate.h"
#include "game/items/stack.h"
#include "game/levels/level.h"
#include "world_fixture.h"

namespace bistro::testing {

// A carry pad with six steps (each with its badge root), the given capacity
// and speed per step, under `parent`.
template <class Pad>
Pad* MakeCarryPad(World& world, const std::string& name, Transform* parent, std::vector<int> stacks,
                  std::vector<float> speeds) {
  GameObject* g = world.CreateGameObject(name, parent);
  auto* pad = g->AddComponent<Pad>();
  for (int i = 0; i < static_cast<int>(stacks.size()); ++i) {
    GameObject* badge = world.CreateGameObject("Badge" + std::to_string(i), &g->transform());
    auto* step = world.CreateGameObject("Step" + std::to_string(i), &g->transform())->AddComponent<UpgradeLevel>();
    step->cost = 10 * i;
    step->root = badge;
    pad->upgradeLevels.emplace_back(step);
  }
  pad->stackUpgrades = std::move(stacks);
  pad->speedUpgrades = std::move(speeds);
  return pad;
}

class CharacterFixture : public WorldFixture {
 protected:
  static constexpr float kWalkSpeed = 5;
  static constexpr float kSkateSpeed = 9;

  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    world->GetSystem<InputSampler>();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    Prefs::Use(nullptr);
  }

  GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(center);
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }
  // Centred half a unit down and one unit thick, so its top is at y 0, the height at which the
  // cook is placed by default. It reaches 30 units from the origin along x and z.
  GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

  // A level with both carry pads and the tips pad; call before Cook().
  Level* MakeLevel(const Vector3& spawn = {0, 0, 0}) {
    GameObject* root = world->CreateGameObject("Level1");
    GameObject* spawnPoint = world->CreateGameObject("PlayerSpawn", &root->transform());
    spawnPoint->transform().SetPosition(spawn);
    pad1 = MakeCarryPad<MainPlayerUpgradable>(*world, "MainPlayerUpgradable", &root->transform(), {5, 6, 7, 8, 9, 10},
                                              {7, 6.5f, 7, 7.5f, 8, 8.5f});
    // The fluidity switch makes these 7, 6.5, 7, 7.5, 8, 8.5 when the cook loads the pad.
    pad2 = MakeCarryPad<MainPlayerUpgradable2>(*world, "MainPlayerUpgradable2", &root->transform(),
                                               {5, 6, 7, 8, 9, 10}, {4, 4.5f, 5, 5.5f, 6, 6.5f});
    tips = world->CreateGameObject("TipsUpgradable", &root->transform())->AddComponent<TipsUpgradable>();
    level = root->AddComponent<Level>();
    level->playerSpawnPos = &spawnPoint->transform();
    level->mainPlayerUpgradable = &pad1->gameObject();
    level->mainPlayerUpgradable2 = &pad2->gameObject();
    level->tipsUpgradable = &tips->gameObject();
    return level;
  }

  // The cook: Cook (body, walker, carrier, input...) / Pivot (turns) / Model (skin) / skates, magnet.
  MainPlayer* Cook(const Vector3& at = {0, 0, 0}) {
    GameObject* cook = world->CreateGameObject("Cook");
    cook->transform().SetPosition(at);
    // Turning is kept apart from moving: the body and its capsule sit on the root, and only this
    // child is turned, taking the model, hands and skates with it.
    GameObject* pivot = world->CreateGameObject("Pivot", &cook->transform());
    GameObject* modelGo = world->CreateGameObject("Model", &pivot->transform());
    GameObject* hands = world->CreateGameObject("Hands", &modelGo->transform());
    // One unit up and half a unit forward of the model, so the pile is carried in front of the
    // cook and swings round with the pivot.
    hands->transform().SetLocalPosition({0, 1, 0.5f});
    animator = modelGo->AddComponent<Animator>();
    animator->layerWeights = {1, 1, 0};
    skin = modelGo->AddComponent<CookSkin>();
    skin->animator = animator;
    for (const char* side : {"LeftSkate", "RightSkate"}) {
      GameObject* s = world->CreateGameObject(side, &modelGo->transform());
      auto* skate = s->AddComponent<RollerSkate>();
      skate->colorMr2 = s->AddComponent<MeshRenderer>();
      skate->levelMaterials = {"PlasticRed", "PlasticYellow"};
      (side[0] == 'L' ? skin->leftRollerSkate : skin->rightRollerSkate) = skate;
    }
    GameObject* magnetGo = world->CreateGameObject("Magnet", &modelGo->transform());
    skin->magnet = magnetGo;

    auto* capsule = cook->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2;
    // Half of the height of 2 below a centre at y 1 reaches the cook's origin, so the origin is at
    // the feet and a cook placed at y 0 stands on Floor.
    capsule->center = {0, 1, 0};
    // This and the other members set here refer to the latest cook; a second call to Cook replaces
    // them all.
    body = cook->AddComponent<Rigidbody>();
    pile = hands->AddComponent<Stack>();
    carrier = cook->AddComponent<Player>();
    carrier->stack = pile;
    input = cook->AddComponent<MobileInput>();
    walker = cook->AddComponent<WalkerController>();
    walker->movementSpeed = kWalkSpeed;
    turn = cook->AddComponent<TurnTowardVelocity>();
    turn->target = &pivot->transform();
    control = cook->AddComponent<HumanoidAnimationControl>();
    carrier->humanoidAnimationControl = control;
    // Added after the parts it works with, and then given its model, skate speed and animation
    // control.
    auto* mp = cook->AddComponent<MainPlayer>();
    mp->model = modelGo;
    mp->rollerSkateMovementSpeed = kSkateSpeed;
    // The components were added one by one, so the character dresses again now that all are there.
    mp->humanoidAnimationControl = control;
    // Comes last because dressing needs the model and control assigned just above.
    mp->SetSkinIndex(0);
    return mp;
  }

  // A screen-space canvas with a raycaster, a button-sized image centred at `centre` (pixels).
  GameObject* UiButton(const Vector2& centre, const Vector2& size) {
    GameObject* canvasGo = world->CreateGameObject("Hud");
    canvasGo->AddComponent<ui::RectTransform>();
    canvasGo->AddComponent<ui::Canvas>();
    canvasGo->AddComponent<ui::GraphicRaycaster>();
    GameObject* button = world->CreateGameObject("SettingsButton", &canvasGo->transform());
    auto* rt = button->AddComponent<ui::RectTransform>();
    // With both anchors on the bottom-left corner, the position counts from that corner and
    // sizeDelta is the whole size. A centre of {540, 600} with a size of {200, 100} covers x 440
    // to 640 and y 550 to 650.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;  // a 1080 x 1920 screen: canvas units are pixels
    rt->sizeDelta = size;
    button->AddComponent<ui::Image>();
    return button;
  }

  // The joystick canvas: ring and knob anchored at its bottom-left corner.
  GameObject* JoystickCanvas(MobileInput* in) {
    GameObject* canvasGo = world->CreateGameObject("JoystickCanvas");
    canvasGo->AddComponent<ui::RectTransform>();
    // Drawn above canvases with a lower order, such as one left at 0.
    canvasGo->AddComponent<ui::Canvas>()->sortingOrder = 10;
    auto square = [&](const char* name) {
      GameObject* g = world->CreateGameObject(name, &canvasGo->transform());
      auto* rt = g->AddComponent<ui::RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      // The ring and knob lie under the finger while steering, so they must not count as UI that
      // the touch has hit.
      g->AddComponent<ui::Image>()->raycastTarget = false;
      return rt;
    };
    in->joystickBackground = square("Ring");
    in->joystick = square("Knob");
    in->joystickCanvas = canvasGo;
    return canvasGo;
  }

  // The feed is only sampled when a frame runs, so each touch helper changes the feed first and
  // then steps the world.
  void Touch(const Vector2& p) {
    InputFeed::SetTouch(true, p);
    RunFrames(1);
  }
  // The finger jumps to p once and is held there for the remaining frames; the path between is not
  // filled in.
  void DragTo(const Vector2& p, int frames = 1) {
    InputFeed::MoveTouch(p);
    RunFrames(frames);
  }
  // Releases at the last sampled position, so lifting adds no movement of its own.
  void Lift() {
    InputFeed::SetTouch(false, Input::touchPosition());
    RunFrames(1);
  }
  // Needs Cook to have been called, since body is null until then.
  Vector3 CookPos() const { return body->transform().position(); }

  std::unique_ptr<PrefsStore> store;
  Level* level = nullptr;
  MainPlayerUpgradable* pad1 = nullptr;
  MainPlayerUpgradable2* pad2 = nullptr;
  TipsUpgradable* tips = nullptr;
  Animator* animator = nullptr;
  CookSkin* skin = nullptr;
  Rigidbody* body = nullptr;
  Stack* pile = nullptr;
  Player* carrier = nullptr;
  MobileInput* input = nullptr;
  WalkerController* walker = nullptr;
  TurnTowardVelocity* turn = nullptr;
  HumanoidAnimationControl* control = nullptr;
};

}  // namespace bistro::testing
