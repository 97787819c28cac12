/*
 * Writes the State that Input reads, in two stages: the setters store fed values or queue button
 * changes, and BeginFrame publishes them for the coming frame. Floats are cleaned of NaN and
 * infinity on entry. Screen size is the exception to the staging, as it takes effect at once.
 */
#include "engine/input/input_feed.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/input/key_names.h"

namespace bistro {
namespace {

using input_detail::Get;

float ClampAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
Vector2 Finite(const Vector2& p) { return {std::isfinite(p.x) ? p.x : 0.0f, std::isfinite(p.y) ? p.y : 0.0f}; }

}  // namespace

void InputFeed::SetTouch(bool held, const Vector2& position) {
  auto& s = Get();
  s.fedTouchPosition = Finite(position);
  // Feed drops a repeat of the last queued state, but the fed position above is updated
  // regardless, so repeated calls while held act as moves.
  s.touch.Feed(held, s.fedTouchPosition);
}

void InputFeed::MoveTouch(const Vector2& position) { Get().fedTouchPosition = Finite(position); }

void InputFeed::SetKey(std::string_view key, bool held) {
  auto name = CanonicalKeyName(key);
  if (!name) {
    input_detail::ReportUnknown("unknown key name \"" + std::string(key) + "\" fed; ignored");
    return;
  }
  Get().keys[*name].Feed(held, {0, 0});
}

void InputFeed::SetStick(const Vector2& value) { Get().fedStick = {ClampAxis(value.x), ClampAxis(value.y)}; }

void InputFeed::SetScreenSize(int width, int height) {
  Screen::width = std::max(1, width);
  Screen::height = std::max(1, height);
}

void InputFeed::BeginFrame() {
  auto& s = Get();
  s.reset = false;
  // Press at P and release at Q before one frame: this frame latches the press and shows P, the
  // next latches the release and shows Q.
  Vector2 at;
  // While a later change still waits, the touch stays where this frame's change happened.
  s.touchPosition = s.touch.Latch(&at) && !s.touch.pending.empty() ? at : s.fedTouchPosition;
  for (auto& [name, key] : s.keys) key.Latch(nullptr);
  s.stick = s.fedStick;
}

void InputFeed::Reset() {
  auto& s = Get();
  s.touch = {};
  s.fedTouchPosition = s.touchPosition = {0, 0};
  s.keys.clear();
  s.fedStick = s.stick = {0, 0};
  s.reset = false;
  // Forgetting the reported names lets the same unknown name warn again.
  s.reported.clear();
  Screen::width = 1080;
  Screen::height = 1920;
}

}  // namespace bistro
