// Interfaces a component implements to hear touches on its object (or on a
// child without a handler of its own): the event goes to the topmost graphic
// under the touch and then up its parents to the first object that handles it.
//
//   class PatienceDisplay : public Component, public ui::IPointerDownHandler { ... };
#pragma once

#include "engine/ui/event_data.h"

namespace bistro::ui {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the touch is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent when the touch is released over the same handler that it went down on.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Sent each frame the touch moves while held, to the handler under the press.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace bistro::ui
