/*
 * Runs a customer's visit as a state machine. AssignTable starts the walk, Update notices the
 * arrival and seats the customer, Feed starts a meal, and the end of the meal returns to AtTable,
 * ready for another dish, until Leave. The agent moves the customer and the obstacle stands in for
 * it while seated, so the two are switched in turn. Weight gain runs beside these states as a
 * coroutine.
 */
#include "game/customers/customer.h"

#include "engine/core/component_impl.h"
#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/tween/tween.h"
#include "game/customers/table.h"

namespace bistro {

void Customer::Awake() {
  agent = GetComponent<NavMeshAgent>();
  rb = GetComponent<Rigidbody>();
  obstacle = GetComponent<NavMeshObstacle>();
  // A control that is already set is kept; the lookup only fills an empty reference.
  if (!humanoidAnimationControl) humanoidAnimationControl = GetComponent<HumanoidAnimationControl>();
  if (NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(false);
  if (NavMeshAgent* a = agent.Get()) a->avoidancePriority = Random::Range(kMinAvoidancePriority, kMaxAvoidancePriority);
  // Remembered as the place LeaveRoutine walks back to.
  startPos = transform().position();
}

void Customer::Update() {
  switch (state) {
    case State::Walking:
      // AtTable changes the state, so this branch runs once per walk, and the table hears of the
      // arrival before its patience is set up.
      if (math::Distance(destPos, transform().position()) < kArrivalDistance) {
        AtTable();
        if (Table* t = table.Get()) t->InitPatience();
      }
      break;
    case State::AtTable:
      RotateTowardsLookAt();
      break;
    case State::Eating:
      // A dish handed over in this frame is eaten from the next frame on, whether
      // the table's update came before this one or not.
      if (Time::frameCount != fedFrame_) eatTimer -= Time::deltaTime;
      if (countdown::Over(eatTimer)) FinishEating();
      RotateTowardsLookAt();
      break;
    case State::Waiting:
    case State::Leaving:
      break;
  }
}

// The state becomes Walking even when the destination is refused; only coming within
// kArrivalDistance of pos ends it.
void Customer::AssignTable(Table* newTable, const Vector3& pos) {
  table = newTable;
  destPos = pos;
  if (NavMeshAgent* a = agent.Get()) {
    if (!a->SetDestination(pos))
      Log::Warn("Customer '" + gameObject().Path() + "': its seat is not reachable on the navigation mesh");
  }
  state = State::Walking;
}

void Customer::AtTable() {
  state = State::AtTable;
  // Switched off before the customer is placed, so the agent no longer steers the transform.
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
  // On the seat itself (the agent stops short of it), facing the table, sitting.
  Vector3 seat = destPos;
  // Keeps the customer's own height: a seat at (2, 0.5, 3) and a customer at y = 0 give (2, 0, 3).
  seat.y = transform().position().y;
  transform().SetPosition(seat);
  if (Table* t = table.Get()) lookAt = &t->transform();
  if (HumanoidAnimationControl* h = humanoidAnimationControl.Get()) h->Sit(true);
  if (NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(true);
  if (Rigidbody* body = rb.Get()) body->isKinematic = true;
  // Reported last, so the table finds the customer already seated and in state AtTable.
  if (Table* t = table.Get()) t->ReportCustomerAtTable();
}

// Starts a meal and restarts the eat timer in full; a null dish changes nothing. Without a table
// the dish is still eaten, but it is not moved.
void Customer::Feed(GameObject* food) {
  if (!food) return;
  state = State::Eating;
  currFood = food;
  eatTimer = eatTime;
  fedFrame_ = Time::frameCount;
  // Ends tweens already running on the dish, which would compete with the move below.
  tween::Kill(*food);
  Table* t = table.Get();
  if (t) {
    // The dish lands on the customer's side of the table's centre. With the customer at (0,0,0)
    // and the table at (2,0,0), toTable is (1,0,0) and the target is (2 - kDishInset, kDishHeight,
    // 0).
    const Vector3 tablePos = t->transform().position();
    const Vector3 toTable = math::Normalized(tablePos - transform().position());
    const Vector3 target{tablePos.x - kDishInset * toTable.x, tablePos.y + kDishHeight,
                         tablePos.z - kDishInset * toTable.z};
    tween::Move(food->transform(), target, kDishMoveTime);
    lookAt = &t->transform();
  }
  if (eatTime > kMinAnimatedEatTime) Invoke("StartEatAnim", kStartEatAnimDelay, &Customer::StartEatAnim);
  if (t && t->IsVIPTable()) Invoke("AddWeight", kAddWeightDelay, &Customer::AddWeight);
}

void Customer::StartEatAnim() {
  if (HumanoidAnimationControl* h = humanoidAnimationControl.Get()) h->Eat();
  if (ParticleSystem* p = eatingParticles.Get()) p->Play();
}

void Customer::StopEatAnim() {
  if (HumanoidAnimationControl* h = humanoidAnimationControl.Get()) h->StopUpperBodyAction();
  if (ParticleSystem* p = eatingParticles.Get()) p->Stop();
}

// Called when the timer runs out. The dish is looked up again because it may have been destroyed
// during the meal.
void Customer::FinishEating() {
  state = State::AtTable;
  StopEatAnim();
  if (GameObject* food = currFood.Get()) world().Destroy(food);
  currFood = nullptr;
}

void Customer::Leave() {
  state = State::Leaving;
  if (HumanoidAnimationControl* h = humanoidAnimationControl.Get()) h->Sit(false);
  if (NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(false);
  StartCoroutine("Leave", LeaveRoutine());
  // This delay counts from now, not from the first step, so the walk back gets kDestroyAfterLeave
  // less kLeaveAgentDelay.
  world().Destroy(&gameObject(), kDestroyAfterLeave);
  if (Rigidbody* body = rb.Get()) body->isKinematic = false;
}

Routine Customer::LeaveRoutine() {
  co_await WaitForSeconds(kLeaveAgentDelay);
  // Resolved after the wait, since the component may be gone by then.
  if (NavMeshAgent* a = agent.Get()) {
    a->SetEnabled(true);
    a->SetDestination(startPos);
  }
}

void Customer::RotateTowardsLookAt() { RotateTowards(lookAt.Get()); }

void Customer::RotateTowards(Transform* target) {
  if (!target) return;
  Vector3 dir = target->position() - transform().position();
  // Flattened so that the customer turns about the vertical axis only and does not tilt towards a
  // higher or lower target.
  dir.y = 0;
  // Closer than 0.0001 units there is no usable direction, so the rotation stays.
  if (math::SqrMagnitude(dir) < 1e-8f) return;
  const Quaternion goal = math::LookRotation(dir, math::kUp);
  transform().SetRotation(math::RotateTowards(transform().rotation(), goal, kTurnDegreesPerFrame));
}

// Raises the target only; the visible weight follows through SetFat. Dishes add up even while an
// earlier blend is running, until kMaxWeight.
void Customer::AddWeight() {
  endWeight = std::min(kMaxWeight, endWeight + kWeightPerDish);
  SetFat();
}

void Customer::SetFat() {
  // Two blends at once would both write shape 0. The new one starts from the weight reached so
  // far, so there is no jump.
  StopCoroutine(kSetFatRoutine);
  StartCoroutine(kSetFatRoutine, SetFatRoutine());
}

// Looks in the assigned shapes first, then under the control's skin, then among the customer's own
// children; null if none has any.
BlendShapes* Customer::Body() const {
  if (BlendShapes* b = bodyShapes.Get()) return b;
  if (HumanoidAnimationControl* h = humanoidAnimationControl.Get()) {
    if (auto* skin = dynamic_cast<Component*>(h->skin.Get()))
      if (BlendShapes* b = skin->GetComponentInChildren<BlendShapes>(true)) return b;
  }
  return GetComponentInChildren<BlendShapes>(true);
}

Routine Customer::SetFatRoutine() {
  BlendShapes* body = Body();
  if (!body) co_return;
  // The body can be destroyed while the coroutine is suspended, so it is resolved again on each
  // pass.
  Ref<BlendShapes> bodyRef = body;
  const float start = body->GetBlendShapeWeight(0);
  const double startTime = Time::timeAsDouble;
  for (;;) {
    BlendShapes* b = bodyRef.Get();
    if (!b) co_return;
    // Subtracted as doubles and only then narrowed, which keeps short steps exact late in a long
    // run.
    const float elapsed = static_cast<float>(Time::timeAsDouble - startTime);
    if (elapsed > kFatTime) {
      // The last frame of the blend may fall short of its end: land on the target weight.
      b->SetBlendShapeWeight(0, start + fatCurve.Evaluate(1) * (endWeight - start));
      co_return;
    }
    // From a start of 20 to an endWeight of 60, a curve value of 0.5 gives 20 + 0.5 * 40 = 40.
    b->SetBlendShapeWeight(0, start + fatCurve.Evaluate(elapsed / kFatTime) * (endWeight - start));
    co_await NextFrame{};
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Customer)
