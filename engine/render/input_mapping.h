// How the window's events become the game's input (the pieces that need no
// SDL types, so tests can check them): window points to screen pixels, SDL
// key codes to the game's key names, pad axes to the movement stick.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/math.h"

namespace bistro::render {

// A window point (top-left origin, screen points) as a screen position: drawable
// pixels, bottom-left origin, y up (what Input reports).
Vector2 WindowPointToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight);
// The game's name of an SDL key code ("Escape", "W", "UpArrow", "Alpha1"); empty for keys the game has no name for.
std::string KeyNameForKeycode(int32_t sdlKeycode);
// A pad's left stick from SDL's axis values (-32768..32767, y down) to x right, y up in [-1, 1],
// with a dead zone so a resting stick reads 0.
Vector2 StickFromAxes(int axisX, int axisY);

}  // namespace bistro::render
