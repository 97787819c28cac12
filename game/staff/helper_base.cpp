/*
 * Gives guidance hints their shared handling of marker and arrow. Setup picks the arrow and hides
 * both; UpdateCamArrow then shows or hides the arrow by projecting a world point onto the screen.
 * It does not test OwnsArrow, so that is left to the caller.
 */
#include "game/staff/helper_base.h"

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/monetization/ab_test_manager.h"
#include "game/staff/helper_arrow_link.h"

namespace bistro {

void HelperBase::Setup() {
  GameObject* arrow = ABTestManager::TestingNewOnboarding ? HelperArrowObject(IPlayerHelperArrow::Instance)
                                                          : HelperArrowObject(ICameraArrow::Instance);
  if (arrow) camArrow = arrow;
  SetMarkerActive(false);
  SetArrowActive(false);
  // The owner is static, so setting up one hint releases the arrow whichever hint held it.
  currActiveHelper = nullptr;
}

void HelperBase::SetArrowActive(bool active) {
  if (GameObject* arrow = camArrow.Get()) arrow->SetActive(active);
}

void HelperBase::SetMarkerActive(bool active) {
  if (GameObject* marker = visualRoot.Get()) marker->SetActive(active);
}

void HelperBase::UpdateCamArrow(const Vector3& target) {
  const Camera* camera = Camera::Main(world());
  if (!camera) return;
  // At least 1 each way, so the divisions below hold for a window of size zero.
  const Vector2 screen{static_cast<float>(std::max(1, Screen::width)), static_cast<float>(std::max(1, Screen::height))};
  const Vector3 s = camera->WorldToScreenPoint(target, screen);
  const Vector3 viewport{s.x / screen.x, s.y / screen.y, s.z};
  const float m = ABTestManager::TestingNewOnboarding ? kNewOnboardingMargin : kMargin;
  // A point behind the camera can still project inside the edges, hence the depth test. With a
  // margin of 0.05, x = 0.97 counts as off screen.
  const bool onScreen =
      viewport.z > 0 && viewport.x >= m && viewport.x <= 1 - m && viewport.y >= m && viewport.y <= 1 - m;
  if (onScreen) {
    SetArrowActive(false);
    return;
  }
  GameObject* arrow = camArrow.Get();
  if (!arrow) return;
  arrow->SetActive(true);
  Transform& t = arrow->transform();
  // Aiming at the arrow's own height keeps it level.
  t.LookAt({target.x, t.position().y, target.z});
  wasShowingArrow = true;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::HelperBase)
