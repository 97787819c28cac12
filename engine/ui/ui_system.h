// UiSystem: the UI of one world. It knows the enabled canvases and lets the
// event system handle the touch at the start of every frame (FramePhase::Input,
// after input is sampled). Canvases and event systems add it to their world
// themselves.
//
// Layout on demand: nobody may look at the UI in a frame (a headless run), so
// the layout of the last frame goes stale at the start of each frame and the
// canvases are laid out again only when someone asks: a hit test (a touch, the
// script driver's or the bot's tap), a rectangle's screenRect or corners,
// Canvas::ForceUpdateCanvases, or the window's draw list. A frame lays out at
// most once unless the UI is asked again after Layout (LayoutUi always lays out).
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
  // Makes the projection of one layout pass (the camera is looked up once per pass, not per corner).
  using Projector = std::function<Projection()>;

  void OnPhase(FramePhase phase, World& world) override;
  int Priority() const override { return 100; }

  // Lays out every canvas for a screen of this size now.
  void Layout(const Vector2& screenSize);
  // Lays out at the Screen's size unless this frame's layout is already there.
  void EnsureLayout();
  // This frame's layout is there (at whatever size it was asked for).
  bool current() const;
  // Layouts run so far (for tests and the frame stats).
  uint64_t layouts() const { return layouts_; }
  const UiFrame& frame() const { return frame_; }
  // The hits at a screen point, top first, from the last layout (laid out first if
  // there was none, or the Screen changed size). `onlyCanvas`: hits in that root canvas only.
  std::vector<RaycastResult> Raycast(const Vector2& screenPoint, const Canvas* onlyCanvas = nullptr);

  // Lets world-space canvases be hit and placed on the screen (the renderer sets its camera's).
  void SetProjection(Projection projection);
  void SetProjector(Projector projector) { projector_ = std::move(projector); }
  // The projection for a pass starting now (empty when none is set).
  Projection projection() const { return projector_ ? projector_() : Projection{}; }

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
  Projector projector_;
  bool stale_ = true;     // the frame began after the last layout
  uint64_t layouts_ = 0;
};

}  // namespace bistro::ui
