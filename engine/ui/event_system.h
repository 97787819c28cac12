// EventSystem: hands the touch to the UI. Each frame, after input is sampled:
//   - touch down: the topmost hit (EventSystem::RaycastAll) takes the press; the
//     first object from it up its parents with an IPointerDownHandler hears
//     OnPointerDown (a Button looks pressed);
//   - while held and moving: OnDrag to the drag handler found the same way;
//   - touch up: OnPointerUp to the object that took the press, wherever the touch
//     is; then OnPointerClick if the topmost hit's click handler is the one the
//     press went down on (a Button calls onClick if interactable).
// A touch that goes down where no UI is hit belongs to the game, however far it
// is dragged. Only one event system (the first enabled) handles the touch.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"

namespace bistro::ui {

class EventSystem final : public Component {
  BISTRO_COMPONENT(EventSystem)
 public:
  template <class V>
  void Fields(V&) {}

  // The event system of the current world, or none.
  static EventSystem* current();

  // The UI elements under a screen point (pixels, bottom-left origin), top first:
  // raycast-target graphics of active objects on canvases with a GraphicRaycaster,
  // skipping subtrees whose CanvasGroup does not block raycasts. Uses the layout
  // made at the start of this frame (ui::LayoutUi to see changes made since).
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // Whether the touch is over a UI element now.
  bool IsPointerOverGameObject() const;
  // The object that took the current press (none when no touch is on the UI).
  GameObject* pressedObject() const { return press_.Get(); }

  // Handles this frame's touch (the UI system calls it once per frame).
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Release(const Vector2& position);

  Ref<GameObject> press_;   // took OnPointerDown (or the click handler when none did)
  Ref<GameObject> click_;   // the click handler under the press
  Ref<GameObject> drag_;
  bool pressing_ = false;
  PointerEventData data_;
  Vector2 last_{0, 0};
};

}  // namespace bistro::ui
