/*
 * Runs the exit from disarmed pad to open doors by polling: each frame Update looks at
 * completeLevel, and once that object is active it opens the doors and then the completion panel.
 * Two separate flags keep both steps to a single run, so doors opened earlier through OpenDoors do
 * not stop the panel from showing.
 */
#include "game/levels/level_complete_area.h"

#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/math/easing.h"
#include "engine/tween/tween.h"
#include "game/economy/level_complete_unlock_area.h"
#include "game/levels/complete_level.h"
#include "game/levels/star_manager.h"
#include "game/presentation/effects_manager.h"

namespace bistro {

LevelCompleteUnlockArea* LevelCompleteArea::levelCompleteUnlockArea() const {
  // The cast gives null for an empty reference as well as for a pad of another kind, so callers
  // have one case to test.
  return dynamic_cast<LevelCompleteUnlockArea*>(unlockArea.Get());
}

void LevelCompleteArea::Awake() {
  if (UnlockArea* pad = unlockArea.Get()) pad->SetCanUnlock(false);
}

void LevelCompleteArea::Start() {
  const StarManager* stars = StarManager::Instance.Get();
  if (GameObject* canvas = starsCanvas.Get(); canvas && stars && stars->GetPassLevelStars() == 0)
    canvas->SetActive(false);
}

void LevelCompleteArea::Update() {
  const GameObject* complete = completeLevel.Get();
  if (!complete || !complete->activeInHierarchy()) return;
  OpenDoors();
  if (panelOpened_) return;
  panelOpened_ = true;
  // The scene's panel waits inactive; showing it opens it.
  for (CompleteLevel* panel : world().FindObjectsOfType<CompleteLevel>(true)) {
    // The panel learns its exit before it is activated, so code that the activation runs can
    // already read exitArea.
    panel->exitArea = this;
    panel->gameObject().SetActive(true);
    break;
  }
}

void LevelCompleteArea::OpenDoors() {
  if (doorsOpened) return;
  doorsOpened = true;
  const Vector3 at = transform().position() + kConfettiOffset;
  if (EffectsManager* effects = EffectsManager::Instance())
    effects->SpawnConfetti(at, Vector3{kConfettiScale, kConfettiScale, kConfettiScale});
  if (Chain* c = chain.Get()) c->Unlock();
  for (const Ref<GameObject>& canvas : {tablesCountCanvas, starsCanvas})
    if (GameObject* g = canvas.Get()) g->SetActive(false);
  if (Transform* door = leftDoor.Get())
    tween::LocalRotate(*door, {0, -kDoorAngle, 0}, kDoorSeconds).SetEase(Ease::OutBounce);
  if (Transform* door = rightDoor.Get())
    tween::LocalRotate(*door, {0, kDoorAngle, 0}, kDoorSeconds).SetEase(Ease::OutBounce);
}

void LevelCompleteArea::UpdateTableCount() {
  // With five listed tables of which two are active the text is "2/5". A reference whose table is
  // gone still counts in the total.
  int open = 0;
  for (const Ref<ITable>& t : tables)
    if (const auto* c = dynamic_cast<const Component*>(t.object()); c && c->gameObject().activeInHierarchy()) ++open;
  if (ui::Text* text = tablesCountText.Get())
    text->text = std::to_string(open) + "/" + std::to_string(tables.size());
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::LevelCompleteArea)
