/*
 * Drives the old and the new layout of the price display side by side: captions, amounts, rings
 * and messages are written to both, and Start picks the dock that shows. The public setters are
 * combinations of a few private helpers that switch parts on or off or move the captions.
 * References are resolved at each use and an unset one is skipped, so a canvas lacking some parts
 * still updates the others.
 */
#include "game/economy/cost_canvas.h"

#include <initializer_list>

#include "engine/core/component_impl.h"
#include "game/monetization/ab_test_manager.h"

namespace bistro {
namespace {

void SetActive(const Ref<GameObject>& g, bool active) {
  if (GameObject* o = g.Get()) o->SetActive(active);
}

template <class T>
void SetObjectActive(const Ref<T>& c, bool active) {
  if (T* component = c.Get()) component->gameObject().SetActive(active);
}

void SetText(const Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* text = t.Get()) text->text = s;
}

void SetAlpha(const Ref<ui::Image>& i, float alpha) {
  if (ui::Image* image = i.Get()) image->SetAlpha(alpha);
}

// Moves the object that holds the caption rather than the text itself, so whatever else sits under
// that parent moves with it.
void PlaceParentOf(const Ref<ui::Text>& caption, const Vector3& at) {
  if (ui::Text* text = caption.Get())
    if (Transform* parent = text->transform().parent()) parent->SetLocalPosition(at);
}

}  // namespace

void CostCanvas::Awake() {
  // The null string leaves the message texts as they are; only their objects are hidden.
  SetMessages(false, nullptr);
  LeaveArea();
}

void CostCanvas::Start() {
  SetActive(newDock, ABTestManager::TestingNewOnboarding);
  SetActive(oldDock, !ABTestManager::TestingNewOnboarding);
}

void CostCanvas::SetCost(int cost) {
  const std::string amount = std::to_string(cost);
  SetText(costText, amount);
  SetText(newCostText, amount);
}

void CostCanvas::SetLevel(int levelNumber) {
  const std::string caption = kLevelCaption + std::to_string(levelNumber);
  SetText(levelText, caption);
  SetText(newLevelText, caption);
  SetArrows(true);
  SetActive(UpgradeDock, true);
  SetActive(UnlockDock, false);
}

void CostCanvas::SetUnlock() {
  SetText(levelText, kUnlockCaption);
  SetText(newLevelText, kUnlockCaption);
  SetArrows(true);
  SetActive(UnlockDock, true);
  SetActive(UpgradeDock, false);
}

void CostCanvas::SetLockedMessage(const std::string& s) {
  SetArrows(false);
  SetMessages(true, &s);
  SetAmounts(false);
}

// Unlike SetLockedMessage, this leaves the amounts alone, which suits a canvas in the ShowAd
// state, where they are already hidden.
void CostCanvas::SetAdLockedMessage(const std::string& s) {
  SetArrows(false);
  SetMessages(true, &s);
  SetObjectActive(imgAd, false);
}

void CostCanvas::EnterArea() {
  SetAlpha(ring, kRingEnterAlpha);
  SetAlpha(newRing, kNewRingEnterAlpha);
  SetAlpha(newRingUnlock, kNewRingEnterAlpha);
}

void CostCanvas::LeaveArea() {
  SetAlpha(ring, kRingLeaveAlpha);
  SetAlpha(newRing, kNewRingLeaveAlpha);
  SetAlpha(newRingUnlock, kNewRingLeaveAlpha);
}

void CostCanvas::Show() {
  SetAmounts(true);
  SetRings(true);
  PlaceCaptions(kOldCaptionShown, kNewCaptionShown);
  SetArrows(true);
}

void CostCanvas::ShowAd() {
  SetObjectActive(imgAd, true);
  SetRings(true);
  SetAmounts(false);
  PlaceCaptions(kOldCaptionShown, kNewCaptionShown);
  SetArrows(true);
}

// With the amounts gone the captions' parents change place too: the old one goes from y -15.3 to 0
// and the new one from -15 to 0, until Show or ShowAd puts them back.
void CostCanvas::Hide() {
  SetAmounts(false);
  SetRings(false);
  PlaceCaptions(kOldCaptionHidden, kNewCaptionHidden);
  SetArrows(false);
}

void CostCanvas::ShowLevel() {
  SetActive(level, true);
  SetActive(newLevel, true);
}

void CostCanvas::HideLevel() {
  SetActive(level, false);
  SetActive(newLevel, false);
}

void CostCanvas::SetArrows(bool active) {
  for (const Ref<GameObject>& arrow : upgradeArrows) SetActive(arrow, active);
}

// The amount texts and the coin icons beside them.
void CostCanvas::SetAmounts(bool active) {
  SetObjectActive(costText, active);
  SetObjectActive(newCostText, active);
  SetActive(coin, active);
  SetActive(newCoin, active);
}

void CostCanvas::SetRings(bool active) {
  // The list holds pointers, so the loop does not copy the Ref objects.
  for (const Ref<ui::Image>* r : {&ring, &newRing, &newRingUnlock}) SetObjectActive(*r, active);
}

void CostCanvas::SetMessages(bool active, const std::string* s) {
  for (const Ref<ui::Text>* m : {&messageText, &newMessageText}) {
    if (s) SetText(*m, *s);
    SetObjectActive(*m, active);
  }
}

void CostCanvas::PlaceCaptions(const Vector3& oldAt, const Vector3& newAt) {
  PlaceParentOf(levelText, oldAt);
  PlaceParentOf(newLevelText, newAt);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CostCanvas)
