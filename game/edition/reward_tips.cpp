/*
 * Fills, times and closes the reward popup, and pays the bonus. Both Show overloads go through
 * Open, set the parts and restart the auto-close timer; only the one that takes a placement calls
 * Grant. Hide is the single way out, for the button and the timer alike, and gives the mini video
 * back. The codec at the end reads and writes the rows that FindData searches.
 */
#include "game/edition/reward_tips.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "game/economy/coin_count.h"
#include "game/economy/player_profile.h"
#include "game/edition/kivo_canvas.h"
#include "game/levels/service_stats.h"
#include "game/presentation/reward_animator.h"

namespace bistro {
namespace {

constexpr const char* kAutoCloseRoutine = "AutoClose";

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// Index 0 is the normal part and 1 the bonus part. A list that is too short or holds an empty
// reference gives null, and the callers then skip that widget.
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

void ShowNumber(const std::vector<Ref<ui::Text>>& texts, const std::vector<Ref<ui::Image>>& icons, size_t i, int amount,
                const ui::Sprite& sprite) {
  if (ui::Text* t = At(texts, i)) t->text = std::to_string(amount);
  if (ui::Image* img = At(icons, i)) img->sprite = sprite;
}

}  // namespace

void RewardTips::Awake() {
  Ins = this;
  // The listener holds a plain this, so its id is kept and OnDestroy removes it; otherwise a
  // button that outlives this component would call into a dead object.
  if (ui::Button* close = btnClose.Get()) closeListener_ = close->onClick.AddListener([this] { Hide(); });
  SetActive(popup, false);
}

void RewardTips::OnDestroy() {
  if (ui::Button* close = btnClose.Get()) close->onClick.RemoveListener(closeListener_);
}

// With duplicate keys the first row wins.
const AdTypeExtraRewardData* RewardTips::FindData(const std::string& key) const {
  for (const AdTypeExtraRewardData& d : adTypeDatas)
    if (d.adType == key) return &d;
  return nullptr;
}

bool RewardTips::IsOpen() const {
  const GameObject* p = popup.Get();
  return p && p->activeSelf();
}

void RewardTips::Open() {
  const bool wasOpen = IsOpen();
  // A second reward while the popup is open keeps the first one's memory: the
  // mini video this popup hid comes back when it closes.
  const bool showing = KivoCanvas::IsShowingMiniVideo;
  hasMiniVideo = showing || (wasOpen && hasMiniVideo);
  if (showing) KivoCanvas::HideMiniVideo();
  if (wasOpen) StopCoroutine(kAutoCloseRoutine);
  SetActive(popup, true);
}

void RewardTips::Show(bool hasBonus, const std::string& adType, const std::string& str) {
  // The two texts are joined with nothing between them: "gift_mfzs" with "_2" looks for the row
  // "gift_mfzs_2". Without a matching row nothing opens and no bonus is paid, even when hasBonus
  // is true.
  const AdTypeExtraRewardData* found = FindData(adType + str);
  if (!found) return;
  const AdTypeExtraRewardData data = *found;  // the table may be edited by what the grant calls
  Open();
  SetActive(objNormal, true);
  SetActive(objBonus, hasBonus);
  if (ui::Text* des = txtDes.Get()) {
    des->gameObject().SetActive(true);
    des->text = data.des;
  }
  if (ui::Text* number = At(txtNums, 0)) number->gameObject().SetActive(false);
  if (hasBonus) {
    ShowNumber(txtNums, imgType, 1, data.count, data.isGem ? spGem : spGold);
    Grant(data);
    Fly(data.isGem);
  } else if (data.hasAnim) {
    Fly(false);
  }
  StartAutoClose();
}

void RewardTips::Show(bool hasBonus, bool isGem, int count, int bonusCount) {
  Open();
  // A count of 0 hides the normal part, so a call with count 0 and bonusCount 30 shows the bonus
  // alone.
  SetActive(objNormal, count > 0);
  SetActive(objBonus, hasBonus);
  if (ui::Text* des = txtDes.Get()) des->gameObject().SetActive(false);
  if (ui::Text* number = At(txtNums, 0)) number->gameObject().SetActive(true);
  const ui::Sprite& sprite = isGem ? spGem : spGold;
  ShowNumber(txtNums, imgType, 0, count, sprite);
  if (hasBonus) ShowNumber(txtNums, imgType, 1, bonusCount, sprite);
  StartAutoClose();
  Fly(isGem);
}

void RewardTips::Hide() {
  StopCoroutine(kAutoCloseRoutine);
  SetActive(popup, false);
  if (hasMiniVideo) {
    // Cleared before the mini video returns, so a second Hide does not show it again.
    hasMiniVideo = false;
    KivoCanvas::ShowMiniVideo(nullptr);
  }
}

// The old timer is dropped first, so a reward shown 1.5 s after another gets its full time. On an
// inactive or disabled component no timer starts and the popup stays until Hide is called.
void RewardTips::StartAutoClose() {
  StopCoroutine(kAutoCloseRoutine);
  if (isActiveAndEnabled()) StartCoroutine(kAutoCloseRoutine, AutoClose());
}

Routine RewardTips::AutoClose() {
  // Real time keeps counting while an advert or another pause holds the time scale at 0.
  co_await WaitForSecondsRealtime(kAutoCloseSeconds);
  if (IsOpen()) Hide();
}

void RewardTips::Grant(const AdTypeExtraRewardData& data) {
  if (data.count <= 0) return;
  if (data.isGem) {
    if (PlayerProfile* profile = PlayerProfile::Instance()) profile->AddGems(data.count);
    return;
  }
  if (CoinCount* wallet = CoinCount::Instance.Get()) {
    wallet->AddCoins(data.count);
    ServiceStats::Of(world()).coinsGranted += data.count;
    return;
  }
  // No coin wallet in this scene (the town): the coins go to the saved balance
  // that the restaurant's wallet reads, so the bonus is not lost.
  const std::int64_t balance = std::max(0, Prefs::GetInt(CoinCount::kKey, 0));
  // The sum is made in 64 bits and capped: a balance of 2147483600 plus 100 would pass the int
  // range, so 2147483647 is saved. A negative saved balance counts as 0.
  Prefs::SetInt(CoinCount::kKey, static_cast<int>(std::min<std::int64_t>(balance + data.count,
                                                                         std::numeric_limits<int>::max())));
}

// The start point is chosen by what is active in the hierarchy, so both Show overloads switch the
// parts on or off before they call this. Without a start, a target or an animator no icons fly;
// the grant does not depend on it.
void RewardTips::Fly(bool isGem) {
  ui::RectTransform* origin = nullptr;
  if (ui::RectTransform* second = At(animOriginal, 1); second && second->gameObject().activeInHierarchy())
    origin = second;
  else if (ui::RectTransform* first = At(animOriginal, 0); first && first->gameObject().activeInHierarchy())
    origin = first;
  ui::RectTransform* target = isGem ? animGemTarget.Get() : animCoinTarget.Get();
  if (!origin || !target) return;
  OldGenericRewardAnimator* animator = OldGenericRewardAnimator::Instance();
  if (!animator) return;
  animator->AnimateCurrency(kFlyAmount, kFlyIcons, origin, target, {kFlyIconSize, kFlyIconSize}, false, true,
                            nullptr, nullptr, 0, &origin->transform(), kFlyRadius, isGem ? spGem : spGold);
}

}  // namespace bistro

namespace bistro::json_field {

bool Codec<AdTypeExtraRewardData>::Read(const Json& j, AdTypeExtraRewardData& out, std::string& expected) {
  expected =
      "a reward row {\"adType\": string, \"isGem\": bool, \"count\": integer from 0, \"des\": string, "
      "\"hasAnim\": bool}";
  if (!j.is_object()) return false;
  // The row is built aside and moved to out only when every key was good, so a failed read leaves
  // out untouched. Missing keys keep their defaults: a row with only adType and count 50 pays
  // coins and has no animation.
  AdTypeExtraRewardData d;
  for (auto& [key, value] : j.items()) {
    std::string ignored;
    // Stays false for a key that matches no branch, so a misspelt key rejects the whole row, as
    // does a count of -1.
    bool ok = false;
    if (key == "adType")
      ok = Codec<std::string>::Read(value, d.adType, ignored);
    else if (key == "isGem")
      ok = Codec<bool>::Read(value, d.isGem, ignored);
    else if (key == "count")
      ok = Codec<int>::Read(value, d.count, ignored) && d.count >= 0;
    else if (key == "des")
      ok = Codec<std::string>::Read(value, d.des, ignored);
    else if (key == "hasAnim")
      ok = Codec<bool>::Read(value, d.hasAnim, ignored);
    if (!ok) return false;
  }
  out = std::move(d);
  return true;
}

Json Codec<AdTypeExtraRewardData>::Write(const AdTypeExtraRewardData& d) {
  return Json{{"adType", d.adType}, {"isGem", d.isGem}, {"count", d.count}, {"des", d.des}, {"hasAnim", d.hasAnim}};
}

}  // namespace bistro::json_field

BISTRO_COMPONENT_IMPL(bistro::RewardTips)
