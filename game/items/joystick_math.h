// The virtual joystick's arithmetic, in screen pixels.
//
// The camera looks up the screen along a heading turned 30 degrees about the
// vertical axis, so a push straight up the screen walks the character along
// that heading: the screen offset (d.x, d.y) becomes the world vector
// (d.x, 0, d.y) turned 30 degrees (up gives horizontal 0.5, vertical 0.87).
#pragma once

#include "engine/math/math.h"

namespace bistro::joystick {

inline constexpr float kScreenTurnDegrees = 30;
inline constexpr float kRingSide = 2.0f;    // ring square side, in radii
inline constexpr float kKnobSide = 1.15f;   // knob square side, in radii

// The screen offset from the centre in radii, turned into world x (horizontal) and z (vertical).
// Not limited: a finger beyond the rim gives more than 1. A radius of 0 or less gives zero.
Vector2 Deflection(const Vector2& touch, const Vector2& centre, float radius);
// A screen-space input (keys, stick: x right, y up the screen) as world x and z.
Vector2 ScreenToWorld(const Vector2& screen);
// The centre after the finger moved: pulled along the line to the finger so that
// it sits exactly `radius` behind it when the finger is farther than that.
Vector2 FollowCentre(const Vector2& touch, const Vector2& centre, float radius);

}  // namespace bistro::joystick
