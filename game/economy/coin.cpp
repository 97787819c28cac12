/*
 * Takes a coin from its first scatter through pickup to the wallet. A touch by the player leads to
 * Triggered, which collects the coin alone, collects its group, or opens a rewarded offer for the
 * group. Collect starts the flight to the player, and Land credits the value when the flight ends.
 * The triggered and collected flags let each stage begin once.
 */
#include "game/economy/coin.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/edition/sdk_manager.h"
#include "game/items/main_player.h"
#include "game/levels/service_stats.h"
#include "game/monetization/rv_coins_ui_manager.h"
#include "game/presentation/haptic_manager.h"

namespace bistro {

void Coin::Awake() {
  if (!rb) rb = GetComponent<Rigidbody>();
  // Captured before any flight tween changes the scale; Collect sizes the coin relative to it.
  startScale = transform().localScale();
}

void Coin::Start() {
  Rigidbody* body = rb.Get();
  if (scatterSpeed <= 0 || !body || body->isKinematic || collected) return;
  const float heading = Random::Range(0.0f, 360.0f);
  const Vector3 out = math::Euler(0, heading, 0) * Vector3{0, 0, 1};
  // The heading is level, so a scatterSpeed of 10 gives 3 to 8 sideways and 10 upward.
  body->SetVelocity(out * (scatterSpeed * Random::Range(0.3f, 0.8f)) + Vector3{0, scatterSpeed, 0});
  body->SetAngularVelocity({Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f)});
}

void Coin::OnTriggerEnter(Collider& other) {
  if (collected || triggered) return;
  if (other.gameObject().CompareTag(kPlayerTag)) Triggered();
}

void Coin::Triggered() {
  if (triggered) return;
  // Set before any collecting starts, so a second touch or a nested call returns at once.
  triggered = true;
  // The offer's conditions run left to right: ShowUI is tried last, once a manager exists and an
  // ad is ready, and a false result falls through to plain collection.
  CoinGroup* group = coinGroup.Get();
  if (!group) {
    Collect(true);
  } else if (!group->rewardedMultiplier) {
    group->CollectAll(1);
  } else if (RVCoinsUIManager* offer = RVCoinsUIManager::Instance.Get();
             offer && SDKManager::IsAdReady(kRewardedPlacement, false) && offer->ShowUI(*group, table.Get())) {
    // the offer collects the group when it resolves
  } else {
    // No offer to show it in, or one already on screen: the coins are not stranded.
    group->CollectAll(1);
  }
  // Runs on every path, including the one where the offer is still open and the group has yet to
  // be collected.
  if (CollectCoinsInvoke) CollectCoinsInvoke();
}

void Coin::Collect(bool destroy) {
  if (collected) return;
  collected = true;
  MainPlayer* player = MainPlayer::Instance.Get();
  if (!CoinCount::Instance.Get() || !player) return;

  // Physics lets go of the coin here, so forces and contacts do not compete with the tweens that
  // move it.
  if (Rigidbody* body = rb.Get()) body->isKinematic = true;
  if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(false);
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);

  Transform& t = transform();
  const Vector3 tilt{Random::Range(-kApexTilt, kApexTilt), Random::Range(-kApexTilt, kApexTilt),
                     Random::Range(-kApexTilt, kApexTilt)};
  const float distance = Random::Range(kMinApex, kMaxApex);
  // The apex is a world position, taken before the coin becomes a child of the player.
  apex_ = t.position() + math::Euler(tilt) * Vector3{0, distance, 0};
  t.SetParent(&player->transform(), true);
  riseTime_ = Random::Range(kMinRise, kMaxRise);
  const float rise = riseTime_;
  const Vector3 spin{Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f)};

  GameObject& self = gameObject();
  // The rise uses world coordinates and the second leg local ones, so the coin still homes in on a
  // player who keeps walking. Each axis has its own sequence, which allows a different ease per
  // axis.
  tween::NewSequence(self)
      .Append(tween::MoveX(t, apex_.x, rise))
      .Append(tween::LocalMoveX(t, kLandingPoint.x, kHomeTime).SetEase(Ease::InSine));
  tween::NewSequence(self)
      .Append(tween::MoveY(t, apex_.y, rise))
      .Append(tween::LocalMoveY(t, kLandingPoint.y, kHomeTime));
  // All five sequences last rise plus kHomeTime, so completion hangs on this one alone and Land
  // runs once, as the others finish.
  tween::NewSequence(self)
      .Append(tween::MoveZ(t, apex_.z, rise))
      .Append(tween::LocalMoveZ(t, kLandingPoint.z, kHomeTime).SetEase(Ease::InSine))
      .OnComplete([this, destroy] { Land(destroy); });
  tween::NewSequence(self)
      .Append(tween::Rotate(t, spin, rise).SetEase(Ease::InExpo))
      .Append(tween::LocalRotate(t, {0, 0, 0}, kHomeTime, tween::RotateMode::Shortest).SetEase(Ease::OutExpo));
  tween::NewSequence(self)
      .Append(tween::Scale(t, startScale * 2.0f, rise).SetEase(Ease::InExpo))
      .Append(tween::Scale(t, startScale * 0.7f, kHomeTime));

  // The payer hears of the coin as the flight begins; the money follows in Land.
  if (ICoinCollectReporter* payer = table.Get()) payer->ReportCoinCollected();
}

void Coin::Land(bool destroy) {
  landed_ = true;
  MainPlayer* player = MainPlayer::Instance.Get();
  if (player) player->Pulse();
  if (addValue) {
    if (CoinCount* wallet = CoinCount::Instance.Get()) {
      // AddCoins takes no argument, so addedCoins must be set first. A value of 5 with a
      // multiplier of 2 adds 10, and without a player the multiplier is 1.
      wallet->addedCoins = value * (player ? player->coinMultiplier : 1);
      wallet->AddCoins();
      ServiceStats::Of(world()).coinsEarned += wallet->addedCoins;
    }
  }
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticLight();
  if (destroy) {
    world().Destroy(&gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

void Coin::ParentToCamera() {
  if (Camera* camera = Camera::Main(world())) transform().SetParent(&camera->transform(), true);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Coin)
