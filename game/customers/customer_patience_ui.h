// CustomerPatienceUI: one on-screen patience badge, lent to a seated group:
// the group's faces in a small grid (one to four), a bar that empties with
// the group's patience, and a cross when the group leaves unserved. Holding
// the badge down shows the group's table with the camera.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/sprite.h"

namespace bistro {

class CustomerPatienceUI final : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
  BISTRO_COMPONENT(CustomerPatienceUI)
 public:
  static constexpr int kMaxIcons = 4;
  static constexpr float kFinishTime = 2;
  static constexpr const char* kFinishRoutine = "Finish";

  Ref<ui::GridLayoutGroup> gridLayout;
  std::vector<Vector2> cellSize;        // by group size minus one; four entries
  std::vector<Ref<ui::Image>> icons;    // the four face slots
  Ref<ui::Image> imgProgress;           // Filled: the patience left
  Ref<GameObject> objCross;             // may be none
  Ref<Transform> target;                // the table this badge belongs to

  template <class V>
  void Fields(V& v) {
    v("gridLayout", gridLayout);
    v("cellSize", cellSize);
    v("icons", icons);
    v("imgProgress", imgProgress);
    v("objCross", objCross);
  }

  void Awake() override;

  // Takes the badge for a group of 1 to 4 faces; any other count changes
  // nothing and answers false. `times` is the group's patience (seconds).
  bool Init(Transform* newTarget, const std::vector<ui::Sprite>& sprites, float times);
  void SetProgress(float progress);  // clamped to 0..1; also tints the bar
  // The bar's colour for the patience left: green when full, yellow at half, red when out.
  static Color ProgressColor(float progress);
  // Shows the cross unless `isFinish`; 2 s later hides the badge and runs `callback`.
  void Finish(bool isFinish, std::function<void()> callback);
  // 5 with at least half the bar left, 3 with at least 0.15, else 1.
  int GetPoints() const;

  void OnPointerDown(const ui::PointerEventData& data) override;
  void OnPointerUp(const ui::PointerEventData& data) override;

 private:
  Routine FinishAfter(std::function<void()> callback);
};

}  // namespace bistro
