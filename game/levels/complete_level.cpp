/*
 * Carries the player from a finished level to the next scene. OnEnable works out starReward and
 * fills the texts; the plain button then calls Continue directly, while the video button goes
 * through RewardedContinue, whose reward callback ends in the same Continue with a larger
 * multiplier. Continue does the saving, the level advance and the gem grant behind the continued_
 * flag, then schedules Next to load the scene. GemsFor reads starReward, so OnEnable has to run
 * before any continue.
 */
#include "game/levels/complete_level.h"

#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/field_json.h"
#include "engine/store/prefs.h"
#include "game/economy/coin_count.h"
#include "game/economy/player_profile.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/sdk_manager.h"
#include "game/items/main_player.h"
#include "game/items/mobile_input.h"
#include "game/levels/level.h"
#include "game/levels/level_complete_area.h"
#include "game/levels/level_manager.h"
#include "game/levels/star_manager.h"
#include "game/monetization/ab_test_manager.h"
#include "game/presentation/popup_slide.h"
#include "platform/publisher_sdk.h"

namespace bistro {
namespace {

GameObject* CookObject(const Ref<GameObject>& set) {
  // An object set on the panel wins over the global MainPlayer; with neither the result is null,
  // which callers must test.
  if (GameObject* g = set.Get()) return g;
  if (MainPlayer* main = MainPlayer::Instance.Get()) return &main->gameObject();
  return nullptr;
}

}  // namespace

void CompleteLevel::Awake() {
  if (GameObject* popup = levelCompletePopup.Get()) popup->SetActive(false);
  // The listeners capture a Ref instead of this, so a press that arrives after the panel is gone
  // finds null and does nothing.
  Ref<CompleteLevel> self(this);
  if (ui::Button* video = btnReward.Get())
    video->onClick.AddListener([self] {
      if (CompleteLevel* c = self.Get()) c->RewardedContinue();
    });
  if (ui::Button* plain = btnContinue.Get())
    plain->onClick.AddListener([self] {
      if (CompleteLevel* c = self.Get()) c->Continue(1);
    });
}

void CompleteLevel::OnEnable() {
  Instance = this;
  if (GameObject* bg = bgImage.Get()) bg->SetActive(true);
  KivoCanvas::ShowNative();
  if (GameObject* popup = levelCompletePopup.Get()) popup_slide::Open(*popup);
  // Stops the player from steering the cook while the panel is up. Nothing in this class turns the
  // input on again.
  if (GameObject* cook = CookObject(mainPlayer))
    if (MobileInput* input = cook->GetComponent<MobileInput>()) input->SetEnabled(false);
  // Readiness is asked once, on enabling: a video that becomes ready later does not bring the
  // button back.
  if (GameObject* video = objRewardBtn.Get()) video->SetActive(SDKManager::IsAdReady(kRewardPlacement));
  SDKManager::ShowInterstitial(kInterstitial, true, 0.5f, false, false);
  const StarManager* stars = StarManager::Instance.Get();
  // The cast drops the fraction: a ratio of 0.75 gives 7.5 and so 7, shown as "+7" and "+17".
  // Without a StarManager the texts read "+0" and "+10".
  starReward = static_cast<int>((stars ? stars->GetRewardRatio() : 0.0f) * 10.0f);
  if (ui::Text* text = starText.Get()) text->text = "+" + std::to_string(starReward);
  if (ui::Text* text = gemsText.Get()) text->text = "+" + std::to_string(starReward + kBaseGems);
}

void CompleteLevel::RewardedContinue() {
  // This test only keeps a video from starting after a continue. The flag is set in Continue, not
  // here, so a video that ends without its reward leaves the plain button working.
  if (continued_) return;
  Ref<CompleteLevel> self(this);
  SDKManager::ShowVideo(
      kRewardPlacement,
      [self] {
        if (CompleteLevel* c = self.Get()) c->Continue(kVideoMultiplier);
      },
      [] {}, nullptr, btnReward.Get());
}

void CompleteLevel::Continue(int multiplier) {
  if (continued_) return;
  continued_ = true;
  ++continuesThisRun;
  // Logged before NextLevel, while the manager still holds the number of the level just finished.
  if (const LevelManager* manager = LevelManager::Instance.Get()) {
    const StarManager* stars = StarManager::Instance.Get();
    Log::Info("level " + std::to_string(manager->levelNumber) + " complete: " +
              std::to_string(stars ? stars->GetLevelStars() : 0) + " stars, " + std::to_string(GemsFor(multiplier)) +
              " gems");
  }
  if (const CoinCount* wallet = CoinCount::Instance.Get()) Prefs::SetInt(kLastLevelCoinsKey, wallet->GetCoins());
  if (LevelManager* manager = LevelManager::Instance.Get()) manager->NextLevel();

  LevelCompleteArea* exit = exitArea.Get();
  if (!exit)
    if (const Level* level = Level::CurrentLevel.Get())
      if (GameObject* g = level->levelCompleteArea.Get()) exit = g->GetComponent<LevelCompleteArea>();
  if (exit)
    if (GameObject* cook = CookObject(mainPlayer))
      if (MainPlayer* main = cook->GetComponent<MainPlayer>()) {
        const Transform& t = exit->transform();
        // The height is flattened to the ground, then both offsets are added: an unrotated exit at
        // (2, 1, 5) sends the cook to (12, 0, 15), diagonally past it.
        Vector3 e = t.position();
        e.y = 0;
        main->WalkToPosition(e + t.forward() * kWalkOut + t.right() * kWalkOut);
      }

  // With starReward 7 the plain continue grants 1 × 17 = 17 gems and the video 3 × 17 = 51. The
  // tracked amount uses this same value, even when there is no profile to credit.
  const int gems = GemsFor(multiplier);
  if (PlayerProfile* profile = PlayerProfile::Instance()) profile->AddGems(gems);
  // What the player was given, as given.
  Publisher::Current().TrackCustomEvent("resource", Json{{"flow", "Source"},
                                                         {"currency", "Gems"},
                                                         {"amount", gems},
                                                         {"itemType", "LevelComplete"},
                                                         {"itemId", "LevelComplete"}});
  if (GameObject* popup = levelCompletePopup.Get()) popup_slide::Close(*popup);
  if (GameObject* bg = bgImage.Get()) bg->SetActive(false);
  KivoCanvas::HideNative();
  // A player who has just watched the reward video arrives with multiplier 3 and is spared this
  // second ad.
  if (multiplier == 1) SDKManager::ShowInterstitial(kInterstitial, false, 0.5f);
  Invoke("FadeOut", kFadeOutDelay, &CompleteLevel::FadeOut);
  Invoke("Next", kNextDelay, &CompleteLevel::Next);
}

void CompleteLevel::Next() {
  // Outside the town test the restaurant scene loads instead. Continue has already called
  // NextLevel by then, so the scene opens after the advance.
  SceneManager::LoadSceneAsync(ABTestManager::TestingTown ? kTownScene : kRestaurantScene);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CompleteLevel)
