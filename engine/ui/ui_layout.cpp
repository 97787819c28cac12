// The layout pass, top down over each root canvas:
//   1. a node's rectangle from its parent's (anchors, pivot, sizeDelta), its
//      Transform's local position brought in step with anchoredPosition;
//   2. its matrix: the parent's times its Transform's local place, turn and scale;
//   3. canvas groups, nested canvases with their own sorting, control looks
//      (tints, check marks, slider fills), then a layout group places the
//      children (before they are visited), then its graphics become items;
//   4. the children, in sibling order.
// Group space is screen pixels for a screen-space canvas and the canvas's own
// units for a world-space one.
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace bistro::ui {
namespace {

// Raised before each pass, so real serials start at 1 and 0 can mean never laid out.
uint64_t passSerial = 0;

// What a node hands down to its children. It is copied at each visit, so changes made for one
// child do not reach its siblings. The batch is an index because adding a batch may move the
// vector's elements.
struct Ctx {
  Matrix4x4 m{1.0f};  // own units (relative to the pivot) to group space
  Vector2 size{0, 0};
  Vector2 pivot{0.5f, 0.5f};
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  int batch = 0;
  ObjectId rootCanvas;
};

// Place x turn x scale, built directly (most UI objects are not turned).
Matrix4x4 LocalMatrix(const Transform& t) {
  const Vector3 p = t.localPosition(), s = t.localScale();
  const Quaternion q = t.localRotation();
  Matrix4x4 m(1.0f);
  if (q == math::kIdentity) {
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
  } else {
    const glm::mat3 r = glm::mat3_cast(q);
    // Scaling the columns of the rotation matrix applies scale first and rotation second; the
    // position in the last column then comes after both.
    m[0] = Vector4(r[0] * s.x, 0);
    m[1] = Vector4(r[1] * s.y, 0);
    m[2] = Vector4(r[2] * s.z, 0);
  }
  m[3] = Vector4(p, 1);
  return m;
}

Vector2 Apply(const Matrix4x4& m, float x, float y) {
  Vector4 v = m * Vector4(x, y, 0, 1);
  return {v.x, v.y};
}

// An enabled text decides before an image does. Without either, or with a sprite name the registry
// lacks, the preferred size is zero.
Vector2 Preferred(const UiNodeParts& p) {
  if (p.text && p.text->enabled()) return p.text->preferredSize();
  if (p.image && p.image->enabled() && !p.image->sprite.empty())
    if (const SpriteDef* s = SpriteRegistry::Global().Find(p.image->sprite.name)) return s->size;
  return {0, 0};
}

// Where an object has several components of a single-slot kind, the first one counts; controls and
// graphics are all kept, in component order. The signature also takes the ids of components that
// are not UI, since it is compared with the full component list later.
void Classify(const GameObject& go, UiNodeParts& p) {
  p = UiNodeParts{};
  p.object = go.id();
  for (auto& c : go.components()) {
    p.signature.push_back(c->id());
    auto* ui = dynamic_cast<UiBehaviour*>(c.get());
    if (!ui) continue;
    switch (ui->uiKind()) {
      case UiKind::RectTransform: if (!p.rect) p.rect = static_cast<RectTransform*>(ui); break;
      case UiKind::Canvas: if (!p.canvas) p.canvas = static_cast<Canvas*>(ui); break;
      case UiKind::CanvasGroup: if (!p.group) p.group = static_cast<CanvasGroup*>(ui); break;
      case UiKind::LayoutGroup: if (!p.layout) p.layout = static_cast<LayoutGroup*>(ui); break;
      case UiKind::Selectable: p.controls.push_back(static_cast<Selectable*>(ui)); break;
      case UiKind::Graphic: {
        auto* g = static_cast<Graphic*>(ui);
        UiGraphicKind kind = UiGraphicKind::Other;
        if (auto* img = dynamic_cast<Image*>(g)) {
          kind = UiGraphicKind::Image;
          if (!p.image) p.image = img;
        } else if (dynamic_cast<RawImage*>(g)) {
          kind = UiGraphicKind::RawImage;
        } else if (auto* t = dynamic_cast<Text*>(g)) {
          kind = UiGraphicKind::Text;
          if (!p.text) p.text = t;
        }
        p.graphics.push_back({g, kind});
        break;
      }
      case UiKind::Raycaster: break;
    }
  }
}

}  // namespace

// One walk over the canvases. Root opens a batch and sets up the starting context, Enter handles
// the node itself, and Children calls Visit for each active child, which derives the child's
// context and enters it in turn. Enter may change the context it is given, and the children then
// inherit the result.
class UiLayout::Pass {
 public:
  Pass(UiSystem& system, const Vector2& screen, UiFrame& out)
      : system_(system), projection_(system.projection()), screen_(screen), out_(out), serial_(++passSerial) {}

  // Drops what is kept of objects that no pass visits any more.
  void Prune(size_t visited) {
    auto& nodes = system_.nodes_;
    // Sweeps only when far more nodes are kept than were visited: after 100 visits, when over 264
    // are stored. Objects hidden for a while can so keep their entries.
    if (nodes.size() <= 2 * visited + 64) return;
    std::erase_if(nodes, [this](const auto& kv) { return kv.second.seen != serial_; });
  }
  size_t visited() const { return visited_; }
  size_t batches() const { return used_; }

  void Root(Canvas& canvas) {
    GameObject& go = canvas.gameObject();
    const UiNodeParts& p = Parts(go);
    canvas.screenSize_ = screen_;
    Ctx ctx;
    ctx.rootCanvas = canvas.id();
    UiBatch batch;
    batch.canvas = batch.rootCanvas = canvas.id();
    batch.sortingOrder = canvas.sortingOrder;
    batch.serial = canvas.serial_;
    Transform& t = go.transform();
    if (canvas.renderMode == RenderMode::WorldSpace) {
      batch.worldSpace = true;
      // The context's matrix stays the identity here, which leaves group space in canvas units;
      // this matrix alone carries them into the world.
      batch.toWorld = t.localToWorldMatrix();
      ctx.size = canvas.canvasSize();
      ctx.pivot = p.rect ? p.rect->pivot : Vector2{0.5f, 0.5f};
    } else {
      const float scale = canvas.scaleFactor();
      // A 1920 x 1080 screen at scale 1.5 gives a canvas of 1280 x 720 units. The matrix below
      // takes its corner (-640, -360) to pixel (0, 0).
      ctx.size = screen_ / scale;
      ctx.m = glm::scale(glm::translate(Matrix4x4(1.0f), Vector3(screen_ * 0.5f, 0)), Vector3(scale, scale, 1));
      // The canvas's Transform says the same, so Transform positions below it are screen pixels.
      Vector3 center(screen_ * 0.5f, 0);
      if (t.position() != center) t.SetPosition(center);
      if (t.rotation() != math::kIdentity) t.SetRotation(math::kIdentity);
      Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : math::kOne;
      auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
      // Dividing by the parent's scale cancels it: scale 1.5 under a parent scaled by 2 is stored
      // as 0.75. A parent scale of zero cannot be cancelled, so the value is then used as it is.
      t.SetLocalScale({safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y), safeDiv(1, parentScale.z)});
      if (p.rect) {
        p.rect->anchorMin = p.rect->anchorMax = {0, 0};
        p.rect->pivot = {0.5f, 0.5f};
        p.rect->sizeDelta = ctx.size;
        // Anchored at the parent's origin, the anchored position is the local position: reading it moves nothing.
        p.rect->anchoredPosition = {t.localPosition().x, t.localPosition().y};
        p.rect->syncedAnchored_ = p.rect->syncedLocal_ = p.rect->anchoredPosition;
        p.rect->synced_ = true;
      }
    }
    // The batch must exist before Enter, which adds items through its index.
    ctx.batch = NewBatch(batch);
    Enter(go, p, ctx, true);
    Children(go, ctx);
  }

 private:
  // A batch slot, reusing the item storage of earlier frames.
  int NewBatch(const UiBatch& settings) {
    if (used_ == out_.batches.size()) out_.batches.emplace_back();
    UiBatch& b = out_.batches[used_];
    // Taken out first, because assigning the settings would replace the vector and lose its
    // storage.
    std::vector<UiItem> items = std::move(b.items);
    items.clear();
    b = settings;
    b.items = std::move(items);
    return static_cast<int>(used_++);
  }

  // The object's UI components, found again only when its component list changed.
  const UiNodeParts& Parts(const GameObject& go) {
    ++visited_;
    // The slot is chosen by the id's index, and the whole id is compared below, so another object
    // with the same index is classified afresh. Callers hold the returned reference while further
    // lookups add nodes, so this container has to keep its entries in place.
    UiNodeParts& n = system_.nodes_[go.id().index];
    const auto& comps = go.components();
    bool same = n.object == go.id() && n.signature.size() == comps.size();
    for (size_t i = 0; same && i < comps.size(); ++i) same = n.signature[i] == comps[i]->id();
    if (!same) Classify(go, n);
    n.seen = serial_;
    return n;
  }

  void Children(const GameObject& go, const Ctx& ctx) {
    // An inactive child is skipped with its whole subtree, and its rectangles keep the values of
    // an earlier pass.
    for (Transform* c : go.transform().children())
      if (c->gameObject().activeInHierarchy()) Visit(c->gameObject(), ctx);
  }

  void Visit(GameObject& go, const Ctx& parent) {
    const UiNodeParts& p = Parts(go);
    // A node without a RectTransform keeps its parent's size and pivot, and only its Transform
    // moves it.
    Ctx ctx = parent;
    if (p.rect) {
      RectTransform& rt = *p.rect;
      const Vector2 parentMin = -parent.pivot * parent.size;
      const Vector2 aMin = parentMin + rt.anchorMin * parent.size;
      const Vector2 aMax = parentMin + rt.anchorMax * parent.size;
      // In a parent 200 wide with pivot 0.5, anchors 0 and 1 lie at -100 and 100; a sizeDelta of
      // -20 then gives a width of 180. With equal anchors the span is zero and sizeDelta is the
      // size.
      ctx.size = (aMax - aMin) + rt.sizeDelta;
      ctx.pivot = rt.pivot;
      // Must come before the matrix is built, since it brings the Transform's local position in
      // step. The argument is the pivot's place between the anchors, in the parent's units.
      rt.Sync(aMin + (aMax - aMin) * rt.pivot);
    }
    ctx.m = parent.m * LocalMatrix(go.transform());
    Enter(go, p, ctx, false);
    Children(go, ctx);
  }

  void Enter(GameObject& go, const UiNodeParts& p, Ctx& ctx, bool root) {
    if (p.group && p.group->isActiveAndEnabled()) {
      const CanvasGroup& g = *p.group;
      // Such a group starts over from its own values. Otherwise alphas multiply, so 0.5 inside 0.5
      // gives 0.25, and a flag switched off above cannot be switched on again below.
      if (g.ignoreParentGroups) {
        ctx.alpha = g.alpha;
        ctx.interactable = g.interactable;
        ctx.blocks = g.blocksRaycasts;
      } else {
        ctx.alpha *= g.alpha;
        ctx.interactable = ctx.interactable && g.interactable;
        ctx.blocks = ctx.blocks && g.blocksRaycasts;
      }
    }
    // A root is left out because it already has its batch. A nested batch stays in its parent's
    // space but is sorted on its own, and the subtree's items go into it from here on.
    if (!root && p.canvas && p.canvas->isActiveAndEnabled() && p.canvas->overrideSorting) {
      UiBatch nested;
      nested.canvas = p.canvas->id();
      nested.rootCanvas = ctx.rootCanvas;
      nested.worldSpace = out_.batches[ctx.batch].worldSpace;
      nested.toWorld = out_.batches[ctx.batch].toWorld;
      nested.sortingOrder = p.canvas->sortingOrder;
      nested.serial = p.canvas->serial_;
      ctx.batch = NewBatch(nested);
    }
    const Rect local{-ctx.pivot.x * ctx.size.x, -ctx.pivot.y * ctx.size.y, ctx.size.x, ctx.size.y};
    Vector2 quad[4], screen[4];
    Corners(ctx, local, quad);
    const bool onScreen = ToScreen(ctx, quad, screen);
    if (p.rect) {
      // An element that could not be projected gets an empty rectangle instead of keeping an old
      // one.
      p.rect->screenRect_ = onScreen ? Bounds(screen) : Rect{};
      p.rect->layoutSerial_ = serial_;
    }
    for (Selectable* s : p.controls) {
      if (!s->enabled()) continue;
      // Done in each pass, so fields written directly show without a setter call, and before the
      // children are visited, so a child rectangle changed here counts in this pass.
      s->UpdateVisuals();
      // Disabled wins over pressed, whether the control itself or a canvas group above switched it
      // off.
      Color tint = !(s->interactable && ctx.interactable) ? s->disabledColor
                   : s->isPressed()                        ? s->pressedColor
                                                           : s->normalColor;
      if (Graphic* g = s->target()) g->tint_ = tint;
    }
    // Has to run before the children are visited, as their rectangles are worked out from what the
    // group sets here.
    if (p.layout && p.layout->isActiveAndEnabled()) Arrange(go, *p.layout, ctx.size);
    for (auto& [g, kind] : p.graphics) {
      // Only disabled graphics are left out. A fully transparent one still becomes an item, which
      // hit tests can see; the draw list drops it later.
      if (!g->enabled()) continue;
      UiItem item;
      item.graphic = g->id();
      item.graphicPtr = g;
      item.kind = kind;
      item.toGroup = ctx.m;
      item.local = local;
      std::copy(quad, quad + 4, item.quad);
      std::copy(screen, screen + 4, item.screen);
      item.onScreen = onScreen;
      item.alpha = ctx.alpha;
      item.blocksRaycasts = ctx.blocks;
      out_.batches[ctx.batch].items.push_back(item);
    }
  }

  void Arrange(GameObject& go, LayoutGroup& layout, const Vector2& size) {
    // One shared buffer is enough: the group is finished with it before any child is visited and
    // may arrange its own children.
    children_.clear();
    const bool preferred = layout.usesPreferredSizes();
    for (Transform* c : go.transform().children()) {
      GameObject& child = c->gameObject();
      if (!child.activeInHierarchy()) continue;
      const UiNodeParts& parts = Parts(child);
      // The lookup above counted the child, and its own visit will count it again; without this
      // the pruning limit would be too high.
      --visited_;  // looked at, not yet visited
      // Children without a RectTransform are not placed. Text is measured only for groups that use
      // preferred sizes.
      if (parts.rect) children_.push_back({parts.rect, preferred ? Preferred(parts) : Vector2{0, 0}});
    }
    layout.Arrange(size, children_);
    for (const LayoutChild& c : children_) c.rect->driven_ = true;
  }

  static void Corners(const Ctx& ctx, const Rect& r, Vector2 out[4]) {
    out[0] = Apply(ctx.m, r.x, r.y);
    out[1] = Apply(ctx.m, r.x, r.y + r.height);
    out[2] = Apply(ctx.m, r.x + r.width, r.y + r.height);
    out[3] = Apply(ctx.m, r.x + r.width, r.y);
  }

  bool ToScreen(const Ctx& ctx, const Vector2 quad[4], Vector2 out[4]) const {
    const UiBatch& batch = out_.batches[ctx.batch];
    if (!batch.worldSpace) {
      std::copy(quad, quad + 4, out);
      return true;
    }
    if (!projection_) return false;
    for (int i = 0; i < 4; ++i) {
      Vector4 w = batch.toWorld * Vector4(quad[i].x, quad[i].y, 0, 1);
      // One corner that cannot be projected makes the whole element count as off the screen. The
      // output may then be partly written, so it has meaning only when the result is true.
      if (!projection_(Vector3(w.x, w.y, w.z), out[i])) return false;
    }
    return true;
  }

  static Rect Bounds(const Vector2 q[4]) {
    Vector2 lo = q[0], hi = q[0];
    for (int i = 1; i < 4; ++i) {
      lo = glm::min(lo, q[i]);
      hi = glm::max(hi, q[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  UiSystem& system_;
  const UiSystem::Projection projection_;  // made once for the pass
  size_t visited_ = 0;
  size_t used_ = 0;
  Vector2 screen_;
  UiFrame& out_;
  uint64_t serial_;
  std::vector<LayoutChild> children_;
};

void UiLayout::Run(UiSystem& system, const Vector2& screenSize, UiFrame& out) {
  // At least one pixel each way, so a zero or negative size does not give an empty canvas.
  Vector2 screen{std::max(1.0f, screenSize.x), std::max(1.0f, screenSize.y)};
  out.screenSize = screen;
  std::vector<Canvas*> roots;
  // Nested canvases are left out here, because the walk from their root reaches them.
  for (Canvas* c : system.canvases())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->serial_ < b->serial_; });
  Pass pass(system, screen, out);
  for (Canvas* c : roots) pass.Root(*c);
  // Waits for all the roots, since a node not yet reached would look unvisited and be dropped.
  pass.Prune(pass.visited());
  // Cuts off batches left from a longer earlier frame before the sort could mix them in.
  out.batches.resize(pass.batches());
  // Sorting waits until the walk is over, because contexts refer to batches by index. A
  // world-space batch of order 10 still comes before a screen-space one of order 0.
  std::stable_sort(out.batches.begin(), out.batches.end(), [](const UiBatch& a, const UiBatch& b) {
    if (a.worldSpace != b.worldSpace) return a.worldSpace;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.serial < b.serial;
  });
  // The same number was stamped on the rectangles this pass reached, so an older stamp marks one
  // it did not reach.
  out.serial = passSerial;
}

// The result is the system's own frame, not a copy, so a later layout changes what the reference
// shows.
const UiFrame& LayoutUi(World& world, int width, int height) {
  UiSystem& system = world.GetSystem<UiSystem>();
  system.Layout({static_cast<float>(width), static_cast<float>(height)});
  return system.frame();
}

const UiFrame& LayoutUi(World& world) { return LayoutUi(world, Screen::width, Screen::height); }

const UiFrame& CurrentUiLayout(World& world) {
  UiSystem& system = world.GetSystem<UiSystem>();
  system.EnsureLayout();
  return system.frame();
}

}  // namespace bistro::ui
