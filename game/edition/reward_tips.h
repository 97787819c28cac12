// RewardTips: the popup that confirms a rewarded video's reward and grants the
// channel's bonus on top. After a video, the placement id (with the caller's
// extra text) picks a row of adTypeDatas: its description is shown and, when
// the channel pays a bonus, its gems or coins go to the wallet and fly to the
// counter. The shop shows its own amounts through the second Show. The popup
// closes itself after 2 s, or from its close button; the mini video panel is
// hidden while it is open.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_json_fwd.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace bistro {

// One row of the popup's table, written in files as
//   { "adType": "gift_mfzs", "isGem": false, "count": 50, "des": "...", "hasAnim": true }
struct AdTypeExtraRewardData {
  std::string adType;  // the placement id followed by the caller's extra text
  bool isGem = false;  // the bonus is gems, else coins
  int count = 0;       // the bonus amount, never below 0
  std::string des;     // the description shown
  bool hasAnim = false;  // without a bonus, coins still fly to the counter
  friend bool operator==(const AdTypeExtraRewardData&, const AdTypeExtraRewardData&) = default;
};

class RewardTips final : public Component {
  BISTRO_COMPONENT(RewardTips)
 public:
  static constexpr float kAutoCloseSeconds = 2;  // real time
  static constexpr int kFlyIcons = 5;
  static constexpr int kFlyAmount = 20;  // passed to the animator; no text shows it
  static constexpr float kFlyIconSize = 100;
  static constexpr float kFlyRadius = 200;

  static inline Ref<RewardTips> Ins;
  BISTRO_STATIC_RESET(RewardTips::Ins, World);

  Ref<GameObject> objNormal;
  Ref<GameObject> objBonus;
  Ref<GameObject> popup;
  Ref<ui::Text> txtDes;
  std::vector<Ref<ui::Text>> txtNums;    // the normal and the bonus amount
  std::vector<Ref<ui::Image>> imgType;   // the normal and the bonus currency icon
  ui::Sprite spGem;
  ui::Sprite spGold;
  Ref<ui::Button> btnClose;
  std::vector<AdTypeExtraRewardData> adTypeDatas;
  std::vector<Ref<ui::RectTransform>> animOriginal;  // where icons start: the second if it is shown, else the first
  Ref<ui::RectTransform> animCoinTarget;
  Ref<ui::RectTransform> animGemTarget;
  bool hasMiniVideo = false;  // the mini video was showing when the popup opened

  template <class V>
  void Fields(V& v) {
    v("objNormal", objNormal);
    v("objBonus", objBonus);
    v("popup", popup);
    v("txtDes", txtDes);
    v("txtNums", txtNums);
    v("imgType", imgType);
    v("spGem", spGem);
    v("spGold", spGold);
    v("btnClose", btnClose);
    v("adTypeDatas", adTypeDatas);
    v("animOriginal", animOriginal);
    v("animCoinTarget", animCoinTarget);
    v("animGemTarget", animGemTarget);
  }

  // After a rewarded video of placement `adType`; `str` is the caller's extra text.
  void Show(bool hasBonus, const std::string& adType, const std::string& str);
  // The shop's purchase: `count` (and `bonusCount` with a bonus) of one currency. Grants nothing.
  void Show(bool hasBonus, bool isGem, int count, int bonusCount);
  void Hide();

  // The row for a placement and extra text, or null.
  const AdTypeExtraRewardData* FindData(const std::string& key) const;
  bool IsOpen() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Open();
  void StartAutoClose();
  void Fly(bool isGem);
  void Grant(const AdTypeExtraRewardData& data);
  Routine AutoClose();
  int closeListener_ = 0;
};

}  // namespace bistro

namespace bistro::json_field {
template <>
struct Codec<AdTypeExtraRewardData> {
  static bool Read(const Json& j, AdTypeExtraRewardData& out, std::string& expected);
  static Json Write(const AdTypeExtraRewardData& d);
};
}  // namespace bistro::json_field
