/*
 * Runs a layout pass and turns its batches into groups of drawing commands, one command per
 * visible graphic. Each item's rectangle goes through its matrix to give corners in group space,
 * then the graphic's kind decides which further settings are copied. Groups and their command
 * storage are reused from the previous call, so the fields of a slot are reset before it is
 * filled. Commands point at live objects and registry sprites rather than copying them.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace bistro::ui {
namespace {

Vector2 Apply(const Matrix4x4& m, float x, float y) {
  Vector4 v = m * Vector4(x, y, 0, 1);
  return {v.x, v.y};
}

Rect Bounds(const Vector2 q[4]) {
  Vector2 lo = q[0], hi = q[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, q[i]);
    hi = glm::max(hi, q[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SetCorners(UiDrawCommand& cmd, const Matrix4x4& m, const Rect& r) {
  cmd.corners[0] = Apply(m, r.x, r.y);
  cmd.corners[1] = Apply(m, r.x, r.y + r.height);
  cmd.corners[2] = Apply(m, r.x + r.width, r.y + r.height);
  cmd.corners[3] = Apply(m, r.x + r.width, r.y);
  cmd.bounds = Bounds(cmd.corners);
  Vector2 xAxis = cmd.corners[3] - cmd.corners[0];
  // The angle is that of the bottom edge: from (0, 0) to (0, 10) it gives 90 degrees. An element
  // of no width has no such direction and counts as unturned.
  cmd.rotation = (xAxis.x == 0 && xAxis.y == 0) ? 0.0f : std::atan2(xAxis.y, xAxis.x) * math::kRad2Deg;
}

// Fits the sprite's aspect inside the rectangle, placed by the pivot as the rectangle is.
Rect PreserveAspect(const Rect& r, const Vector2& spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float aspect = spriteSize.x / spriteSize.y;
  // The rectangle is relative to its pivot, so x is -pivot.x * width and dividing gives the pivot
  // back.
  const Vector2 pivot{r.width > 0 ? -r.x / r.width : 0.5f, r.height > 0 ? -r.y / r.height : 0.5f};
  Rect out = r;
  // A 200 x 100 rectangle at (-100, -50) with a square sprite: 2 > 1, so the width becomes 100 and
  // x moves by 100 * 0.5 to -50, still centred on the pivot.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x += (r.width - out.width) * pivot.x;
  } else {
    out.height = r.width / aspect;
    out.y += (r.height - out.height) * pivot.y;
  }
  return out;
}

std::set<std::string>& ReportedSprites() {
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

int UiDrawList::commandCount() const {
  int n = 0;
  for (const auto& g : groups) n += static_cast<int>(g.commands.size());
  return n;
}

UiDrawList BuildUiDrawList(World& world, int width, int height) {
  UiDrawList list;
  BuildUiDrawList(world, width, height, list);
  return list;
}

void BuildUiDrawList(World& world, int width, int height, UiDrawList& list) {
  const UiFrame& frame = LayoutUi(world, width, height);
  list.screenSize = frame.screenSize;
  const SpriteRegistry& sprites = SpriteRegistry::Global();
  // Counts the groups that hold commands; slots past it are leftovers from an earlier call.
  size_t used = 0;
  for (const UiBatch& batch : frame.batches) {
    if (used == list.groups.size()) list.groups.emplace_back();
    UiDrawGroup& group = list.groups[used];
    group.commands.clear();
    group.commands.reserve(batch.items.size());
    group.worldSpace = batch.worldSpace;
    group.toWorld = batch.toWorld;
    group.sortingOrder = batch.sortingOrder;
    group.canvasObject = nullptr;
    group.occluded = false;
    if (auto* c = dynamic_cast<Canvas*>(Object::Find(batch.canvas))) {
      group.canvasObject = &c->gameObject();
      group.occluded = batch.worldSpace && c->rootCanvas() && c->rootCanvas()->occludedByScene;
    }
    for (const UiItem& item : batch.items) {
      // The id is looked up before the pointer is followed, as the pointer may be stale.
      if (Object::Find(item.graphic) != item.graphicPtr) continue;
      const Graphic* g = item.graphicPtr;
      Color color = g->drawnColor();
      color.a *= item.alpha;
      if (color.a <= 0) continue;
      UiDrawCommand cmd;
      cmd.object = &g->gameObject();
      cmd.color = color;
      SetCorners(cmd, item.toGroup, item.local);
      if (item.kind == UiGraphicKind::Image) {
        auto* img = static_cast<const Image*>(g);
        cmd.kind = UiCommandKind::Sprite;
        const SpriteDef* def = img->sprite.empty() ? nullptr : sprites.Find(img->sprite.name);
        if (!img->sprite.empty() && !def) {
          // The insert succeeds once per name, so a missing sprite is logged once and not on each
          // frame or for each object using it.
          if (ReportedSprites().insert(img->sprite.name).second)
            Log::Warn("UI: sprite \"" + img->sprite.name + "\" on " + cmd.object->Path() +
                      " is not in the sprite list; drawn as a plain rectangle");
        } else if (def) {
          cmd.sprite = def;
          // Replaces the corners, bounds and rotation set from the full rectangle above.
          if (img->preserveAspect) SetCorners(cmd, item.toGroup, PreserveAspect(item.local, def->size));
        }
        cmd.imageType = img->type;
        cmd.fillMethod = img->fillMethod;
        cmd.fillOrigin = img->fillOrigin;
        cmd.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
        cmd.fillClockwise = img->fillClockwise;
      } else if (item.kind == UiGraphicKind::RawImage) {
        auto* raw = static_cast<const RawImage*>(g);
        cmd.kind = UiCommandKind::RawImage;
        cmd.texture = raw->texture;
        cmd.uvRect = raw->uvRect;
      } else if (item.kind == UiGraphicKind::Text) {
        auto* text = static_cast<const Text*>(g);
        cmd.kind = UiCommandKind::Text;
        cmd.alignment = text->alignment;
        const TextLayout& layout = text->GetLayout(item.local.size());
        const Matrix4x4& m = item.toGroup;
        // The length of the matrix's y column is the number of group units per element unit: under
        // a scale of 2, a 40-unit font becomes 80 pixels.
        const float scale = glm::length(Vector2(m[1][0], m[1][1]));
        for (const PlacedRun& run : layout.runs) {
          UiTextRunCommand r;
          r.text = run.text;
          r.position = Apply(m, item.local.x + run.position.x, item.local.y + run.position.y);
          r.size = run.size * scale;
          r.fontSize = run.style.fontSize * scale;
          r.bold = run.style.bold;
          // A tagged run keeps its own red, green and blue but takes the graphic's final alpha
          // too, so it fades with the rest.
          if (run.style.colorTagged)
            r.color = {run.style.color.r, run.style.color.g, run.style.color.b, run.style.color.a * color.a};
          else
            r.color = color;
          cmd.runs.push_back(std::move(r));
        }
      } else {
        continue;
      }
      group.commands.push_back(std::move(cmd));
    }
    // A batch without commands does not advance the count, so the next batch takes over its slot.
    if (!group.commands.empty()) ++used;
  }
  list.groups.resize(used);
}

}  // namespace bistro::ui
