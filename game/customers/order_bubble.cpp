/*
 * Sizes, places and fades the bubble once a frame. Place fits the width first, since the bubble's
 * box depends on it, then puts the bubble back at rest and projects its corners and a box round
 * the cook into pixels. If the two boxes overlap it tries a few moves, smallest first, and keeps
 * the first that clears. Because each placement starts from restPosition_, moves do not add up
 * over frames; the group's alpha does carry over, and that makes the fade-in.
 */
#include "game/customers/order_bubble.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/items/main_player.h"

namespace bistro {

void ScreenBox::Add(const Vector2& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

namespace {

// Adds the points' screen positions; the box turns invalid when one is behind the camera.
template <size_t N>
ScreenBox Project(const Camera& camera, const ScreenProjection& toScreen, const Vector3 (&points)[N]) {
  ScreenBox box;
  // The bounds start inside out, so the first point added sets both of them.
  box.min = Vector2(1e30f);
  box.max = Vector2(-1e30f);
  box.valid = true;
  for (const Vector3& p : points) {
    const Vector3 s = toScreen(p);
    if (!camera.orthographic && s.z <= camera.nearClipPlane) {
      box.valid = false;
      return box;
    }
    box.Add({s.x, s.y});
  }
  return box;
}

}  // namespace

void OrderBubble::Awake() {
  // Must be read before Place first moves the bubble, because later placements are measured from
  // it.
  restPosition_ = transform().localPosition();
  if (!layout)
    Log::Error("OrderBubble '" + gameObject().name + "': layout is not set; the bubble keeps its width");
}

void OrderBubble::FitToRows() {
  const ui::HorizontalLayoutGroup* row = layout.Get();
  auto* rt = GetComponent<ui::RectTransform>();
  if (!row || !rt) return;
  float width = row->padding.x + row->padding.y;
  int shown = 0;
  const Transform& parent = row->transform();
  for (int i = 0; i < parent.childCount(); ++i) {
    const GameObject& child = parent.GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    if (const auto* line = child.GetComponent<ui::RectTransform>()) width += line->sizeDelta.x;
    ++shown;
  }
  // Spacing lies between shown rows: three rows have two gaps, and the max keeps an empty row from
  // subtracting one.
  width += row->spacing * static_cast<float>(std::max(0, shown - 1));
  rt->sizeDelta.x = width;
}

ScreenBox OrderBubble::BubbleBox(const Camera& camera, const Vector2& screen) const {
  return BubbleBox(camera, ScreenProjection(camera, screen));
}

ScreenBox OrderBubble::CookBox(const Camera& camera, const Vector2& screen) const {
  return CookBox(camera, ScreenProjection(camera, screen));
}

ScreenBox OrderBubble::BubbleBox(const Camera& camera, const ScreenProjection& toScreen) const {
  const auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return {};
  const ui::Rect r = rt->rect();
  const Transform& t = transform();
  const Vector3 corners[4] = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
                              t.TransformPoint({r.x + r.width, r.y + r.height, 0}),
                              t.TransformPoint({r.x + r.width, r.y, 0})};
  return Project(camera, toScreen, corners);
}

ScreenBox OrderBubble::CookBox(const Camera& camera, const ScreenProjection& toScreen) const {
  const MainPlayer* cook = MainPlayer::Instance.Get();
  if (!cook) return {};
  const Vector3 p = cook->transform().position();
  const float r = avoidRadius, h = avoidHeight;
  const Vector3 corners[8] = {p + Vector3(-r, 0, -r), p + Vector3(r, 0, -r), p + Vector3(-r, 0, r),
                              p + Vector3(r, 0, r),   p + Vector3(-r, h, -r), p + Vector3(r, h, -r),
                              p + Vector3(-r, h, r),  p + Vector3(r, h, r)};
  return Project(camera, toScreen, corners);
}

void OrderBubble::LateUpdate() {
  if (!camera_ || !camera_->enabled()) camera_ = Camera::Main(world());
  const Camera* camera = camera_.Get();
  Place(camera, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
}

void OrderBubble::Place(const Camera* camera, const Vector2& screen) {
  FitToRows();
  ui::CanvasGroup* group = canvasGroup.Get();
  auto move = [&](const Vector2& by) {
    lift_ = by.y;
    shift_ = by.x;
    // Back to rest first, so `by` is an offset from there and not from the last try. The shift
    // follows the bubble's own right, the lift the world's up.
    transform().SetLocalPosition(restPosition_);
    transform().SetPosition(transform().position() + transform().right() * by.x + Vector3(0, by.y, 0));
  };
  move({0, 0});
  bool visible = true;
  if (camera) {
    // Hidden while the table's spot is off the screen (or behind the camera).
    const ScreenProjection toScreen(*camera, screen);
    const Vector3 rest = transform().position();
    const Vector3 anchor = toScreen(rest);
    const bool onScreen = (camera->orthographic || anchor.z > camera->nearClipPlane) && anchor.x >= 0 &&
                          anchor.x <= screen.x && anchor.y >= 0 && anchor.y <= screen.y;
    const ScreenBox cook = CookBox(*camera, toScreen);
    const ScreenBox bubble = BubbleBox(*camera, toScreen);
    // A bubble more than a quarter off the screen would show a box without its lines.
    const Vector2 slack = (bubble.max - bubble.min) * 0.25f;
    // For example, a bubble 200 pixels wide may stick out 50 pixels on either side before it is
    // hidden.
    const bool inside = bubble.min.x >= -slack.x && bubble.min.y >= -slack.y && bubble.max.x <= screen.x + slack.x &&
                        bubble.max.y <= screen.y + slack.y;
    visible = onScreen && bubble.valid && inside;
    // With no cook, or the cook behind the camera, the cook's box is invalid and overlaps nothing,
    // so the bubble stays at rest.
    if (visible && bubble.Overlaps(cook, margin)) {
      // The smallest move that clears the cook: up over its head, or aside along the bubble.
      const Vector3 up = toScreen(rest + Vector3(0, 1, 0));
      const Vector3 side = toScreen(rest + transform().right());
      const float upPixels = up.y - anchor.y, sidePixels = side.x - anchor.x;
      std::vector<Vector2> moves;
      // upPixels is how many pixels one metre of lift covers, which turns the pixel gap into
      // metres. With the cook's top at 300, margin 4, the bubble's bottom at 254 and 50 pixels per
      // metre, the lift is (300 + 4 - 254) / 50 = 1 metre.
      if (upPixels > 1e-3f) moves.push_back({0, (cook.max.y + margin - bubble.min.y) / upPixels});
      // A bubble seen edge-on hardly moves sideways on the screen; skipping it avoids dividing by
      // nearly zero.
      if (std::abs(sidePixels) > 1e-3f) {
        moves.push_back({(cook.max.x + margin - bubble.min.x) / sidePixels, 0});
        moves.push_back({(cook.min.x - margin - bubble.max.x) / sidePixels, 0});
      }
      std::sort(moves.begin(), moves.end(),
                [](const Vector2& a, const Vector2& b) { return glm::length(a) < glm::length(b); });
      visible = false;
      for (const Vector2& m : moves) {
        // The limits apply to the exact move, before the extra 5 percent below: with maxLift 1.2
        // the bubble can end up 1.26 metres above rest.
        if (m.y < 0 || m.y > maxLift || std::abs(m.x) > maxShift) continue;
        move(m * 1.05f);
        // Measured again at the new place, because under perspective the pixels per metre change
        // as the bubble moves, so the computed move is an estimate.
        if (!BubbleBox(*camera, toScreen).Overlaps(cook, margin)) {
          visible = true;
          break;
        }
      }
      // No move cleared the cook, so the last try is undone and lift() and shift() read zero
      // again.
      if (!visible) move({0, 0});
    }
  }
  if (!group) return;
  // Hiding is immediate, while coming back takes time: with fadeInTime 0.25, a frame of 0.05
  // seconds adds 0.2 to the alpha, so the bubble is full after five such frames.
  if (!visible)
    group->alpha = 0;
  else
    group->alpha = fadeInTime > 0 ? std::min(1.0f, group->alpha + Time::deltaTime / fadeInTime) : 1.0f;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::OrderBubble)
