/*
 * Answers polls for touch, keys and axes from one shared state, which the queries here read but do
 * not change, apart from noting unknown names. Key queries turn the name into its canonical form
 * before the lookup, and axes combine those key queries with the stick. While the reset flag is
 * set, everything but the touch position reads as idle.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_state.h"
#include "engine/input/key_names.h"

namespace bistro {
namespace input_detail {

State& Get() {
  static State state;
  return state;
}

// A held touch or key, and the screen size, do not outlive their world; they do carry across scene loads.
const bool kInputResets = StaticState::Register("Input", StaticState::Scope::World, &InputFeed::Reset);

void ReportUnknown(const std::string& what) {
  State& s = Get();
  // The insert succeeds only for a message not yet in the set, so a wrong name polled every frame
  // does not flood the log.
  if (s.reported.insert(what).second) Log::Warn("Input: " + what);
}

}  // namespace input_detail

namespace {

using input_detail::Get;

const input_detail::Button* FindKey(std::string_view key) {
  auto name = CanonicalKeyName(key);
  if (!name) {
    input_detail::ReportUnknown("unknown key name \"" + std::string(key) + "\"");
    return nullptr;
  }
  auto& keys = Get().keys;
  auto it = keys.find(*name);
  // A valid key with no entry gives null without a warning, and callers read null as not pressed.
  return it == keys.end() ? nullptr : &it->second;
}

float KeyAxis(const char* negative, const char* positive, const char* negativeArrow, const char* positiveArrow) {
  // Opposite keys cancel to 0, while A and LeftArrow together still give -1.
  float v = 0;
  if (Input::GetKey(negative) || Input::GetKey(negativeArrow)) v -= 1;
  if (Input::GetKey(positive) || Input::GetKey(positiveArrow)) v += 1;
  return v;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative char values, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool Input::GetTouchDown() { return !Get().reset && Get().touch.down; }
bool Input::GetTouch() { return !Get().reset && Get().touch.held; }
bool Input::GetTouchUp() { return !Get().reset && Get().touch.up; }
Vector2 Input::touchPosition() { return Get().touchPosition; }
// The release still counts as a touch, so pollers can see it end.
int Input::touchCount() { return !Get().reset && (Get().touch.held || Get().touch.up) ? 1 : 0; }

bool Input::GetKeyDown(std::string_view key) {
  const auto* b = FindKey(key);
  return b && !Get().reset && b->down;
}
bool Input::GetKey(std::string_view key) {
  const auto* b = FindKey(key);
  return b && !Get().reset && b->held;
}
bool Input::GetKeyUp(std::string_view key) {
  const auto* b = FindKey(key);
  return b && !Get().reset && b->up;
}

Vector2 Input::stick() { return Get().reset ? Vector2{0, 0} : Get().stick; }

float Input::GetAxisRaw(std::string_view axis) {
  if (Get().reset) return 0;
  float v;
  if (SameName(axis, "Horizontal"))
    v = KeyAxis("A", "D", "LeftArrow", "RightArrow") + Get().stick.x;
  else if (SameName(axis, "Vertical"))
    v = KeyAxis("S", "W", "DownArrow", "UpArrow") + Get().stick.y;
  else {
    input_detail::ReportUnknown("unknown axis \"" + std::string(axis) + "\" (Horizontal or Vertical)");
    return 0;
  }
  // D held with the stick at 0.5 sums to 1.5 and returns 1.
  return std::clamp(v, -1.0f, 1.0f);
}

void Input::ResetInputAxes() { Get().reset = true; }

}  // namespace bistro
