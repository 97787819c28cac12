// Customer: a dine-in guest. It waits in the manager's queue, walks to the
// seat its table gives it, sits (tells the table, which then takes the
// order), eats each dish the table hands it, and at the end walks back to
// where it appeared and disappears six seconds later. VIP guests also put on
// weight with every dish (blend shape 0 of their body).
//
//   Waiting --AssignTable--> Walking --within 0.3 of the seat--> AtTable
//   AtTable --Feed--> Eating --eatTimer runs out--> AtTable
//   Walking/AtTable/Eating --Leave--> Leaving --6 s--> destroyed
// A walking customer that is fed eats where it stands and goes to AtTable
// when the dish is done, without the arrival steps.
#pragma once

#include <cstdint>

#include "engine/anim/blend_shapes.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/sprite.h"
#include "game/items/humanoid_animation_control.h"
#include "game/presentation/animation_curve.h"

namespace bistro {

class Table;

class Customer : public Component {  // not final: VIP customers use it too
  BISTRO_COMPONENT(Customer)
 public:
  enum class State : int32_t { Waiting = 0, Walking = 1, AtTable = 2, Leaving = 3, Eating = 4 };

  static constexpr float kArrivalDistance = 0.3f;    // to the seat, straight line
  static constexpr float kTurnDegreesPerFrame = 5;
  static constexpr float kMinAnimatedEatTime = 0.5f;  // shorter dishes are eaten without the animation
  static constexpr float kDishMoveTime = 0.1f;
  static constexpr float kDishInset = 0.7f;           // from the table's centre towards the customer
  static constexpr float kDishHeight = 1.1f;          // above the table's origin
  static constexpr float kStartEatAnimDelay = 0.1f;
  static constexpr float kAddWeightDelay = 1;
  static constexpr float kWeightPerDish = 10;
  static constexpr float kMaxWeight = 100;
  static constexpr float kFatTime = 0.2f;
  static constexpr float kLeaveAgentDelay = 0.1f;
  static constexpr float kDestroyAfterLeave = 6;
  static constexpr int kMinAvoidancePriority = 1;   // drawn in [1, 39] at creation
  static constexpr int kMaxAvoidancePriority = 40;  // excluded
  static constexpr const char* kSetFatRoutine = "SetFatRoutine";

  State state = State::Waiting;
  Ref<NavMeshAgent> agent;  // of this object, looked up at creation
  Ref<Table> table;         // none while queued
  float eatTime = 3;        // seconds per dish
  double eatTimer = 0;      // seconds left on the current dish
  Ref<GameObject> currFood;
  Ref<Transform> lookAt;
  Ref<HumanoidAnimationControl> humanoidAnimationControl;  // this object's when unset
  Ref<ParticleSystem> eatingParticles;
  Ref<Rigidbody> rb;  // of this object, looked up at creation
  Vector3 startPos{0, 0, 0};  // where it first became active
  Vector3 destPos{0, 0, 0};   // the seat
  AnimationCurve fatCurve = AnimationCurve::Linear({{0, 0}, {1, 1}});  // easing of the weight gain, over 0..1
  float endWeight = 0;  // 0..100, the target weight of blend shape 0
  ui::Sprite Icon;      // shown in the table's patience display
  // The body whose blend shape 0 is the weight. Unset: the worn skin's, else the first under this object.
  Ref<BlendShapes> bodyShapes;
  Ref<NavMeshObstacle> obstacle;  // of this object, looked up at creation and disabled

  template <class V>
  void Fields(V& v) {
    v("state", state);
    v("agent", agent);
    v("table", table);
    v("eatTime", eatTime, kNonNegative);
    v("eatTimer", eatTimer);
    v("currFood", currFood);
    v("lookAt", lookAt);
    v("humanoidAnimationControl", humanoidAnimationControl);
    v("eatingParticles", eatingParticles);
    v("rb", rb);
    v("startPos", startPos);
    v("destPos", destPos);
    v("fatCurve", fatCurve);
    v("endWeight", endWeight);
    v("Icon", Icon);
    v("bodyShapes", bodyShapes);
    v("obstacle", obstacle);
  }

  void Awake() override;
  void Update() override;

  // The table sends the customer to seat `pos`.
  void AssignTable(Table* newTable, const Vector3& pos);
  // Arrival at the seat: stands still as an obstacle and tells the table.
  void AtTable();
  // Starts eating one dish (its scene object); the table calls this.
  void Feed(GameObject* food);
  void StartEatAnim();
  void StopEatAnim();
  // End of one dish: the dish object is destroyed.
  void FinishEating();
  // Walks back to startPos and is destroyed 6 seconds later.
  void Leave();
  void LookAt(Transform* target) { lookAt = target; }
  void RotateTowardsLookAt();
  void RotateTowards(Transform* target);
  // VIP weight gain: +10, at most 100, then SetFat.
  void AddWeight();
  // Restarts the 0.2 s blend from the current weight to endWeight.
  void SetFat();

  bool IsEating() const { return state == State::Eating; }
  // The body whose blend shape 0 is the weight, or none.
  BlendShapes* Body() const;

 private:
  Routine LeaveRoutine();
  Routine SetFatRoutine();

  int fedFrame_ = -1;  // the frame of the last Feed: eating counts from the next one
};

}  // namespace bistro
