// What a touch on the UI tells the handlers, and what a hit test finds.
#pragma once

#include "engine/math/math.h"

namespace bistro {
class GameObject;
}

namespace bistro::ui {

class Graphic;
class Canvas;

struct RaycastResult {
  GameObject* gameObject = nullptr;  // the object of the graphic hit
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;          // the canvas it draws in
  int sortingOrder = 0;
  int depth = 0;                     // draw position within its canvas (higher is on top)
  Vector2 screenPosition{0, 0};
};

struct PointerEventData {
  Vector2 position{0, 0};       // screen pixels, bottom-left origin
  Vector2 pressPosition{0, 0};  // where the touch went down
  Vector2 delta{0, 0};          // movement since the last frame
  GameObject* pointerPress = nullptr;  // the object that took the press
  RaycastResult pointerCurrentRaycast;  // the topmost hit under the touch now
};

}  // namespace bistro::ui
