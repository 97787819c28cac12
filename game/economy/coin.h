// Coin: one dropped coin lying on the floor until the cook touches it. A coin
// of a group collects its whole group; collected, it flies in an arc into the
// cook and the wallet grows by its value (times the cook's coin multiplier,
// read on landing) as it lands. The flight's second half is in the cook's own
// space, so the coin lands on the cook even while the cook walks on.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/coin_collect_reporter.h"

namespace bistro {

class CoinGroup;

class Coin final : public Component {
  BISTRO_COMPONENT(Coin)
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kRewardedPlacement = "box_mfzs";
  static constexpr float kHomeTime = 0.4f;  // the second leg, into the cook
  static constexpr float kMinRise = 0.5f;
  static constexpr float kMaxRise = 0.8f;
  static constexpr float kMinApex = 3;
  static constexpr float kMaxApex = 5;
  static constexpr float kApexTilt = 45;  // degrees per axis from straight up
  static inline const Vector3 kLandingPoint{0, 1, 0};  // in the cook's space

  // Raised after every touch; nothing in the game listens.
  static inline std::function<void()> CollectCoinsInvoke;
  BISTRO_STATIC_RESET(Coin::CollectCoinsInvoke, World);

  bool triggered = false;
  bool collected = false;
  Ref<Rigidbody> rb;
  int value = 1;
  Vector3 startScale{0, 0, 0};
  Ref<ICoinCollectReporter> table;  // the payer, told once when the flight starts
  Ref<CoinGroup> coinGroup;
  bool addValue = true;  // false: a purely visual coin
  float scatterSpeed = 0;  // a dropped coin jumps off at about this speed (0: it lies where placed)

  template <class V>
  void Fields(V& v) {
    v("value", value, kNonNegative);
    v("addValue", addValue);
    v("table", table);
    v("coinGroup", coinGroup);
    v("scatterSpeed", scatterSpeed, kNonNegative);
  }

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void Triggered();
  // Starts the flight; on landing the coin is destroyed if `destroy`, else hidden.
  void Collect(bool destroy);
  void ParentToCamera();

  float riseTime() const { return riseTime_; }
  Vector3 apex() const { return apex_; }
  bool landed() const { return landed_; }

 private:
  void Land(bool destroy);

  float riseTime_ = 0;
  Vector3 apex_{0, 0, 0};
  bool landed_ = false;
};

}  // namespace bistro
