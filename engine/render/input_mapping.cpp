/*
 * Stateless conversions from window events to input values, each depending on its arguments alone.
 * Points and sticks both have their y turned over, while keys are matched by ranges first and then
 * one by one.
 */
#include "engine/render/input_mapping.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>

namespace bistro::render {

Vector2 WindowPointToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight) {
  // A window without size falls back to a scale of 1 instead of dividing by zero.
  float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
  float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.0f;
  // The - 1 puts the top edge on the last pixel row: for a window 600 high with a drawable 1200
  // high, y = 0 gives 1199 and y = 599 gives 1.
  return {x * sx, static_cast<float>(drawableHeight) - 1.0f - y * sy};
}

std::string KeyNameForKeycode(int32_t key) {
  // Works because SDL numbers the letters consecutively, as it does the digits and F1 to F12:
  // SDLK_w is 22 past SDLK_a, which gives "W".
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return "Alpha" + std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_AC_BACK: return "Escape";  // the Android back button
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_DELETE: return "Delete";
    case SDLK_INSERT: return "Insert";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    case SDLK_MINUS: return "Minus";
    case SDLK_EQUALS: return "Equals";
    default: return {};
  }
}

Vector2 StickFromAxes(int axisX, int axisY) {
  constexpr float kDeadZone = 0.2f;
  // The clamp matters at the negative end, where -32768 / 32767 falls just below -1.
  Vector2 v(std::clamp(axisX / 32767.0f, -1.0f, 1.0f), std::clamp(-axisY / 32767.0f, -1.0f, 1.0f));
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  // Testing the length makes the dead zone round, not square, and keeps a zero length out of the
  // division below.
  if (length < kDeadZone) return {0, 0};
  // Rescale past the dead zone so a small push starts from 0, not from the dead zone's edge.
  float scaled = std::min((length - kDeadZone) / (1 - kDeadZone), 1.0f);
  // Keeps the direction and changes only the length: 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and a
  // full diagonal of about 1.41 is cut to 1.
  return v * (scaled / length);
}

}  // namespace bistro::render
