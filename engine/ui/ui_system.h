// UiSystem: the UI of one world. It knows the enabled canvases, lays them out
// at the start of every frame (FramePhase::Input, after input is sampled) and
// then lets the event system handle the touch. Canvases and event systems add
// it to their world themselves.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/event_data.h"
#include "engine/ui/ui_frame.h"

namespace bistro::ui {

class Canvas;
class EventSystem;

class UiSystem : public WorldSystem {
 public:
  // World point to screen pixels (bottom-left origin); false when it is behind the camera.
  using Projection = std::function<bool(const Vector3& world, Vector2& screen)>;

  void OnPhase(FramePhase phase, World& world) override;
  int Priority() const override { return 100; }

  // Lays out every canvas for a screen of this size now.
  void Layout(const Vector2& screenSize);
  const UiFrame& frame() const { return frame_; }
  // The hits at a screen point, top first, from the last layout (laid out first if
  // there was none, or the Screen changed size). `onlyCanvas`: hits in that root canvas only.
  std::vector<RaycastResult> Raycast(const Vector2& screenPoint, const Canvas* onlyCanvas = nullptr);

  // Lets world-space canvases be hit and placed on the screen (the renderer sets its camera's).
  void SetProjection(Projection projection) { projection_ = std::move(projection); }
  const Projection& projection() const { return projection_; }

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void Add(EventSystem* eventSystem);
  void Remove(EventSystem* eventSystem);
  // The first enabled event system; it alone handles the touch.
  EventSystem* eventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

 private:
  friend class UiLayout;
  std::unordered_map<uint32_t, UiNodeParts> nodes_;  // by object slot
  std::vector<Canvas*> canvases_;
  std::vector<EventSystem*> eventSystems_;
  UiFrame frame_;
  Projection projection_;
};

}  // namespace bistro::ui
