/*
 * Turns the UI draw list into ImGui vertices, for flat screen groups and for canvases standing in
 * the 3D world alike. PrepareUiDraw builds the list and notes its characters, MarkOccludedUiGroups
 * fills in the stencil values, and EmitUiDraw walks the groups and draws them, in that order
 * within a frame. All three share the UiDrawState held by the input; the later two do nothing
 * without it. While emitting, each command's rectangle gives points in group space, a GroupMapper
 * takes them to the screen, and an Emitter writes the triangles.
 */
#include "engine/render/ui_draw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/glyph_set.h"
#include "engine/render/image_cache.h"
#include "engine/render/scene_collect.h"
#include "engine/render/scene_components.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_shapes.h"
#include "engine/render/ui_occlusion.h"
#include "engine/render/ui_pass.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"

namespace bistro::render {

struct UiDrawState {
  ui::UiDrawList list;
  // Runs parallel to list.groups, but may be empty or shorter, in which case the missing groups
  // count as unmasked.
  std::vector<int> stencilMasks;  // per group: the stencil value it draws within, 0 for none
};

namespace {

ImU32 ToImColor(const Color& c) { return PackColor(c); }

// Group space (screen pixels or a world canvas's units, y up) to ImGui's screen (pixels, y down).
class GroupMapper {
 public:
  // A non-null `project` also means frame.mainCamera is set, since EmitUiDraw makes the projection
  // from that camera; the constructor relies on it.
  GroupMapper(const ui::UiDrawGroup& group, const UiFrame& frame, const ScreenProjection* project)
      : group_(group), frame_(frame), project_(project), height_(static_cast<float>(frame.height)) {
    if (!group.worldSpace || !project) return;
    // Group space to the camera and to clip space in one matrix each (group points have z = 0).
    const Matrix4x4 toView = project->view() * group.toWorld;
    const Matrix4x4 toClip = project->projection() * toView;
    // With z = 0 the matrix's third column never contributes, so a point needs only the x and y
    // columns and the origin.
    clipX_ = toClip[0];
    clipY_ = toClip[1];
    clipO_ = toClip[3];
    // The third row of the view matrix (glm indexes column first), which yields depth alone
    // without a full transform.
    viewZ_ = {toView[0][2], toView[1][2], toView[3][2]};
    half_ = project->size() * 0.5f;
    const Camera& cam = *frame.mainCamera;
    // Half the near distance is the limit, so a near plane of 0.3 rejects points at a depth of
    // 0.15 or less. An orthographic camera has no perspective divide to break, so its limit lets
    // practically everything through.
    nearest_ = cam.orthographic ? -1e30f : cam.nearClipPlane * 0.5f;
  }
  bool usable() const { return !group_.worldSpace || project_; }
  // False when the point is behind the camera.
  bool Map(const Vector2& p, ImVec2& out) const {
    if (!group_.worldSpace) {
      out = ImVec2(p.x, height_ - p.y);
      return true;
    }
    const float z = viewZ_.x * p.x + viewZ_.y * p.y + viewZ_.z;
    // Tested before the divide below: a point at or behind the eye would come out mirrored or
    // flung far away.
    if (z <= nearest_) return false;
    const Vector4 clip = clipX_ * p.x + clipY_ * p.y + clipO_;
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    // Clip -1..1 becomes 0..size, then y is flipped. On a 1920x1080 screen, 0.5 in both axes gives
    // x = 1.5 * 960 = 1440 and y = 1080 - 1.5 * 540 = 270.
    out = ImVec2((clip.x / w + 1) * half_.x, height_ - (clip.y / w + 1) * half_.y);
    return true;
  }
  // Roughly how many screen pixels one group unit covers near `p`.
  float PixelsPerUnit(const Vector2& p) const {
    ImVec2 a, b;
    // With no measurable distance the scale falls back to 1, and the caller's own mapping then
    // decides whether anything is drawn.
    if (!Map(p, a) || !Map(p + Vector2(0, 1), b)) return 1;
    return std::hypot(b.x - a.x, b.y - a.y);
  }

 private:
  const ui::UiDrawGroup& group_;
  const UiFrame& frame_;
  const ScreenProjection* project_;  // the main camera's for this frame; null without one
  float height_;
  Vector4 clipX_{0}, clipY_{0}, clipO_{0};  // group space to clip space (columns x, y and origin)
  Vector3 viewZ_{0};                         // group space to the depth in front of the camera
  Vector2 half_{0};
  float nearest_ = 0;
};

// The command's rectangle: 0..1 fractions (y up) to group space.
struct RectFrame {
  Vector2 origin, u, v;
  // Corner 0 is the origin, corner 3 lies along the rectangle's x side and corner 1 along its y
  // side. Keeping the sides as vectors carries any rotation into At without an angle.
  explicit RectFrame(const ui::UiDrawCommand& c)
      : origin(c.corners[0]), u(c.corners[3] - c.corners[0]), v(c.corners[1] - c.corners[0]) {}
  Vector2 At(const Vector2& f) const { return origin + u * f.x + v * f.y; }
  Vector2 size() const { return {glm::length(u), glm::length(v)}; }
};

// Writes shapes and text into one ImGui draw list. Points are mapped into mapped_ before anything
// is added to `out_`, so a shape that is given up halfway leaves no trace there.
class Emitter {
 public:
  Emitter(ImDrawList* out, const FontSet& fonts) : out_(out), fonts_(fonts), scratch_(ImGui::GetDrawListSharedData()) {
    // ImGui multiplies the texture by the vertex colour, so pointing flat triangles at the atlas's
    // white pixel gives their plain colour without a texture change.
    white_ = ImGui::GetIO().Fonts->TexUvWhitePixel;
  }

  // Triangles in the rectangle's fractions; `texture` samples each point at its fraction (0: flat colour).
  // Nothing is drawn when a point is behind the camera (the shape would smear across the screen).
  void Triangles(const CachedSprite& sprite, const RectFrame& rect, const GroupMapper& map, unsigned texture = 0,
                 const Vector4& uvRect = {0, 0, 1, 1}) {
    const SpriteTriangles& tris = sprite.triangles;
    if (tris.points.empty()) return;
    mapped_.resize(tris.points.size());
    for (size_t i = 0; i < tris.points.size(); ++i)
      if (!map.Map(rect.At(tris.points[i]), mapped_[i])) return;
    if (texture) out_->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    // A multiple of 3, so no triangle is split between two reserves: 24000 points make 8000 whole
    // triangles.
    constexpr size_t kChunk = 3 * 8000;  // triangles per reserve, well inside 16-bit indices
    for (size_t start = 0; start < tris.points.size(); start += kChunk) {
      size_t count = std::min(kChunk, tris.points.size() - start);
      out_->PrimReserve(static_cast<int>(count), static_cast<int>(count));
      for (size_t i = start; i < start + count; ++i) {
        const Vector2& f = tris.points[i];
        // uvRect is offset then size: with {0.25, 0, 0.5, 1} the rectangle's middle (0.5, 0.5)
        // samples (0.25 + 0.25, 0.5) = (0.5, 0.5).
        ImVec2 uv = texture ? ImVec2(uvRect.x + f.x * uvRect.z, uvRect.y + f.y * uvRect.w) : white_;
        // PrimVtx adds an index along with each vertex, which is why both reserved counts are
        // equal. Three points in a row share a colour.
        out_->PrimVtx(mapped_[i], uv, sprite.packedColors[i / 3]);
      }
    }
    if (texture) out_->PopTextureID();
  }

  // A line of text whose box's top-left corner is `topLeft` (group space), `em` group units per em,
  // turned `rotation` degrees counter-clockwise about that corner.
  void Text(const std::string& text, const Vector2& topLeft, float em, bool bold, const Color& color,
            float rotation, const GroupMapper& map, bool centred = false) {
    if (text.empty() || em <= 0 || color.a <= 0) return;
    float emPixels = em * map.PixelsPerUnit(topLeft);
    if (emPixels < 1.5f) return;  // too small to read
    // The small face may be stretched by 15% before the large one takes over: at 22 pixels per em
    // it serves up to 25.3.
    int size = emPixels <= fonts_.ems[0] * 1.15f ? 0 : 1;
    ImFont* font = fonts_.faces[bold && fonts_.hasBold ? 1 : 0][size];
    if (!font) font = fonts_.faces[0][size];
    if (!font) return;
    const bool fakeBold = bold && !fonts_.hasBold;
    // ImGui measures a font by its line box, not its em, so an em of 20 with a line height of 1.2
    // asks for 24.
    const float boxSize = em * fonts_.lineHeightEm;
    scratch_._ResetForNewFrame();
    // AddText skips glyphs outside the clip rectangle; the scratch text sits around the origin,
    // partly at negative positions, so the rectangle must be huge.
    scratch_.PushClipRect(ImVec2(-1e7f, -1e7f), ImVec2(1e7f, 1e7f));
    // ImGui expects the draw list's current texture to be the font's own atlas when text is added.
    scratch_.PushTextureID(font->ContainerAtlas->TexID);
    ImVec2 at(0, 0);
    if (centred) {
      ImVec2 extent = font->CalcTextSizeA(boxSize, 1e9f, 0, text.data(), text.data() + text.size());
      at = ImVec2(-extent.x * 0.5f, -extent.y * 0.5f);
    }
    ImU32 col = ToImColor(color);
    scratch_.AddText(font, boxSize, at, col, text.data(), text.data() + text.size());
    // Without a bold face the text is drawn twice, 4% of an em apart, which thickens the upright
    // strokes.
    if (fakeBold) scratch_.AddText(font, boxSize, ImVec2(at.x + em * 0.04f, at.y), col, text.data(), text.data() + text.size());
    const float a = rotation * math::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    const int vtx = scratch_.VtxBuffer.Size, idx = scratch_.IdxBuffer.Size;
    // Indices may be 16-bit, so a run must fit below 65536 vertices; at four per glyph the limit
    // is 15000 visible glyphs.
    if (vtx == 0 || vtx > 60000) return;
    mapped_.resize(static_cast<size_t>(vtx));
    for (int i = 0; i < vtx; ++i) {
      const ImVec2& p = scratch_.VtxBuffer[i].pos;
      Vector2 local(p.x, -p.y);  // ImGui's y runs down
      // Turns counter-clockwise with y up: at 90 degrees the local point (1, 0) lands at (0, 1)
      // above the corner.
      Vector2 g = topLeft + Vector2(local.x * cs - local.y * sn, local.x * sn + local.y * cs);
      if (!map.Map(g, mapped_[static_cast<size_t>(i)])) return;
    }
    out_->PrimReserve(idx, vtx);
    // Read after PrimReserve, which may start a new vertex range and reset the index, and before
    // PrimWriteVtx, which advances it.
    const unsigned base = out_->_VtxCurrentIdx;
    for (int i = 0; i < idx; ++i) out_->PrimWriteIdx(static_cast<ImDrawIdx>(base + scratch_.IdxBuffer[i]));
    for (int i = 0; i < vtx; ++i) {
      const ImDrawVert& v = scratch_.VtxBuffer[i];
      out_->PrimWriteVtx(mapped_[static_cast<size_t>(i)], v.uv, v.col);
    }
  }

 private:
  ImDrawList* out_;
  const FontSet& fonts_;
  ImDrawList scratch_;
  ImVec2 white_;
  std::vector<ImVec2> mapped_;
};

// The shorter side of the command's rectangle on screen, which sets how finely curves are cut: 200
// by 50 pixels gives 50. It is 0 when a corner it needs is behind the camera.
float ScreenPixels(const ui::UiDrawCommand& c, const GroupMapper& map) {
  ImVec2 p[3];
  if (!map.Map(c.corners[0], p[0]) || !map.Map(c.corners[1], p[1]) || !map.Map(c.corners[3], p[2])) return 0;
  return std::min(std::hypot(p[1].x - p[0].x, p[1].y - p[0].y), std::hypot(p[2].x - p[0].x, p[2].y - p[0].y));
}

}  // namespace

void GatherUiTexts(World& world, GlyphSet& glyphs) {
  // Taking hidden texts and every registry glyph up front means fewer new characters, and so fewer
  // atlas rebuilds, when panels open later.
  for (ui::Text* t : world.FindObjectsOfType<ui::Text>(true)) glyphs.Add(t->text);
  const ui::SpriteRegistry& sprites = ui::SpriteRegistry::Global();
  for (const std::string& name : sprites.Names())
    if (const ui::SpriteDef* def = sprites.Find(name)) glyphs.Add(def->glyph);
}

void PrepareUiDraw(UiDrawInput& input) {
  if (!input.state) input.state = std::make_shared<UiDrawState>();
  if (auto* system = input.world.FindSystem<ui::UiSystem>()) {
    // Touches on world-space canvases are tested where the main camera shows them; the
    // camera is found once per layout pass.
    World* world = &input.world;
    system->SetProjector([world]() -> ui::UiSystem::Projection {
      const Camera* cam = SceneComponents::Of(*world).MainCamera();
      if (!cam) return {};
      const ScreenProjection project(*cam, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
      const bool orthographic = cam->orthographic;
      const float nearClip = cam->nearClipPlane;
      // Captures the projection and camera settings by value, so it holds no pointer to the camera
      // between calls.
      return [project, orthographic, nearClip](const Vector3& point, Vector2& screen) {
        Vector3 s = project(point);
        // The same half-near limit as GroupMapper uses, so a point is touchable just where it
        // would be drawn.
        if (!orthographic && s.z <= nearClip * 0.5f) return false;
        screen = {s.x, s.y};
        return true;
      };
    });
  }
  ui::BuildUiDrawList(input.world, input.frame.width, input.frame.height, input.state->list);  // keeps its storage
  for (const ui::UiDrawGroup& group : input.state->list.groups)
    for (const ui::UiDrawCommand& cmd : group.commands) {
      // Characters are noted before the atlas check in UiPass::Draw, so text that first appears
      // this frame can be drawn this frame.
      for (const ui::UiTextRunCommand& run : cmd.runs) input.glyphs.Add(run.text);
      if (cmd.sprite) input.glyphs.Add(cmd.sprite->glyph);
    }
}

int MarkOccludedUiGroups(UiDrawInput& input, UiOcclusion& occlusion, DriverWork* driver) {
  if (!input.state) return 0;
  if (!input.frame.mainCamera) {
    input.state->stencilMasks.clear();  // the state is kept between frames: no stale masks
    return 0;
  }
  const SceneView view = MakeSceneView(*input.frame.mainCamera, input.frame.width, input.frame.height);
  return occlusion.Mark(input.state->list, view.viewProjection, input.state->stencilMasks, driver);
}

int EmitUiDraw(UiDrawInput& input, ImageCache& images, SpriteCache& sprites, ImDrawList* out) {
  if (!input.state) return 0;
  Emitter emit(out, input.fonts);
  int drawn = 0;
  const std::vector<int>& masks = input.state->stencilMasks;
  // One projection serves all groups. Without a main camera it stays empty, and world groups are
  // skipped while screen groups still draw.
  std::optional<ScreenProjection> project;
  if (const Camera* cam = input.frame.mainCamera)
    project.emplace(*cam, Vector2{static_cast<float>(input.frame.width), static_cast<float>(input.frame.height)});
  for (size_t g = 0; g < input.state->list.groups.size(); ++g) {
    const ui::UiDrawGroup& group = input.state->list.groups[g];
    GroupMapper map(group, input.frame, project ? &*project : nullptr);
    if (!map.usable()) continue;
    const int mask = g < masks.size() ? masks[g] : 0;
    // The callback runs when ImGui renders the list, not now, so the value travels inside the
    // pointer itself and nothing has to outlive this call.
    if (mask) out->AddCallback(UseUiStencil, reinterpret_cast<void*>(static_cast<intptr_t>(mask)));
    for (const ui::UiDrawCommand& cmd : group.commands) {
      RectFrame rect(cmd);
      switch (cmd.kind) {
        case ui::UiCommandKind::Sprite: {
          const ui::SpriteDef* def = cmd.sprite;
          SpriteFill fill{cmd.imageType, cmd.fillMethod, cmd.fillOrigin, cmd.fillAmount, cmd.fillClockwise};
          unsigned texture = def && !def->image.empty() ? images.Texture(def->image) : 0;
          // An image, an unknown sprite or one with no layers needs only a rectangle, which the
          // cache can share whatever its size.
          const bool plain = texture || !def || def->layers.empty();
          emit.Triangles(plain ? sprites.Get(nullptr, cmd.color, {}, 0, fill)
                               : sprites.Get(&def->layers, cmd.color, rect.size(), ScreenPixels(cmd, map), fill),
                         rect, map, texture);
          if (def && !def->glyph.empty()) {
            Color gc = def->glyphColor;
            // The command's colour tints the glyph as it does the shape: alpha 0.5 on a glyph of
            // alpha 0.5 gives 0.25.
            gc = {gc.r * cmd.color.r, gc.g * cmd.color.g, gc.b * cmd.color.b, gc.a * cmd.color.a};
            // The glyph's em follows the rectangle's height: 40 units with a scale of 0.5 give an
            // em of 20.
            emit.Text(def->glyph, rect.At({0.5f, 0.5f}), def->glyphScale * rect.size().y, false, gc, cmd.rotation, map,
                      true);
          }
          break;
        }
        case ui::UiCommandKind::RawImage: {
          unsigned texture = input.frame.renderTexture ? input.frame.renderTexture(cmd.texture) : 0;
          // Render textures are asked first; a name is tried as an image file only if it has a
          // dot, such as "map.png".
          if (!texture && cmd.texture.find('.') != std::string::npos) texture = images.Texture(cmd.texture);
          emit.Triangles(sprites.Get(nullptr, cmd.color, {}, 0, SpriteFill{}), rect, map, texture, cmd.uvRect);
          break;
        }
        case ui::UiCommandKind::Text:
          for (const ui::UiTextRunCommand& run : cmd.runs)
            emit.Text(run.text, run.position, run.fontSize, run.bold, run.color, cmd.rotation, map);
          break;
      }
      ++drawn;
    }
    // Ends the masking before the next group, which may have no mask and would otherwise be cut to
    // this one's area.
    if (mask) out->AddCallback(UseUiStencil, nullptr);
  }
  sprites.EndFrame();
  return drawn;
}

}  // namespace bistro::render
