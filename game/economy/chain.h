// Chain: the chain across the level exit's doors. Opening it frees its joint
// object, removes what blocked the way and pushes the chain forward.
//
// The engine has no joints: the link that the chain hangs by is a rigid body
// held in place (kinematic, or with frozen axes). Releasing the hinges makes
// it a free dynamic body; the push (an impulse of 10 along the chain's
// forward) lands in the first physics step after that, once the body moves.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/economy/lockable.h"

namespace bistro {

class Chain final : public Lockable {
  BISTRO_COMPONENT(Chain)
 public:
  static constexpr float kImpulse = 10;

  Ref<GameObject> unlockJoint;  // carries the rigid body the chain hangs by
  std::vector<Ref<GameObject>> unlockColliders;

  template <class V>
  void Fields(V& v) {
    Lockable::Fields(v);
    v("unlockJoint", unlockJoint);
    v("unlockColliders", unlockColliders);
  }

  void Unlock() override;

 private:
  Routine PushAway(Vector3 impulse);
};

}  // namespace bistro
