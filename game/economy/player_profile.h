// PlayerProfile: the gem and star wallets. One instance lives across scene
// loads, made on first use. Gems are saved under "gems"; stars are saved under
// "stars" on every change but start at 25 on every start of the game (the town
// spends them and nothing else adds them).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class PlayerProfile final : public Component {
  BISTRO_COMPONENT(PlayerProfile)
 public:
  static constexpr const char* kGemsKey = "gems";
  static constexpr const char* kStarsKey = "stars";
  static constexpr int kStartStars = 25;

  template <class V>
  void Fields(V& v) {
    v("gems", gems_);
    v("stars", stars_);
  }

  // The live profile; a new persistent object "PlayerProfile" when there is none.
  static PlayerProfile* Instance();

  void Awake() override;

  int gems() const { return gems_; }
  void SetGems(int value) { gems_ = value; }  // no save
  int stars() const { return stars_; }
  void SetStars(int value) { stars_ = value; }  // no save

  void AddGems(int amt);
  // False (and no change) when the result would be negative; a negative amt adds.
  bool UseGems(int amt);
  void AddStars(int amt);
  bool UseStars(int amt);

 private:
  int gems_ = 0;
  int stars_ = kStartStars;
  static inline Ref<PlayerProfile> instance_;
  BISTRO_STATIC_RESET(PlayerProfile::instance_, World);
};

}  // namespace bistro
