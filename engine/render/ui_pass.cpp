/*
 * Runs the whole UI pass: loads the fonts, owns the ImGui context and its OpenGL backend, and
 * draws a world's UI each frame. Init sets everything up and installs the text measurer; Release
 * undoes it and also serves as the clean-up for a failed Init. Draw gathers the frame's texts,
 * rebuilds the font atlas if new characters turned up, marks the hidden canvases, and only then
 * opens an ImGui frame to emit and render. The glyph set links these steps, as drawing adds to it
 * and the atlas is built from it.
 */
#include "engine/render/ui_pass.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/font_face.h"
#include "engine/render/font_measurer.h"
#include "engine/render/glyph_set.h"
#include "engine/render/image_cache.h"
#include "engine/render/ui_draw.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/ui_occlusion.h"

namespace bistro::render {

namespace {
// Atlas sizes in ems (pixels per em): text between them is drawn from the next size up.
constexpr std::array<float, 2> kAtlasEms = {22.0f, 48.0f};
constexpr size_t kMaxGlyphs = 6000;  // beyond this the atlas would outgrow a texture

std::string BoldPathFor(const std::string& regular) {
  std::string bold = regular;
  // Replaces the last "Regular", so "Sans-Regular.ttf" becomes "Sans-Bold.ttf". A path without the
  // word gives an empty result and no bold face is looked for.
  size_t at = bold.rfind("Regular");
  if (at == std::string::npos) return {};
  return bold.replace(at, 7, "Bold");
}
}  // namespace

struct UiPass::Impl {
  ImGuiContext* context = nullptr;
  bool backendReady = false;
  std::shared_ptr<FontFace> regular, bold;
  std::shared_ptr<GlyphSet> glyphs = std::make_shared<GlyphSet>();
  std::shared_ptr<FontMeasurer> measurer;
  // Kept as a member because ImGui stores only a pointer to the ranges, and reads them when the
  // atlas is built.
  std::vector<ImWchar> ranges;
  FontSet fonts;
  ImageCache images;
  SpriteCache sprites;  // the UI's shapes from the last frames
  UiOcclusion occlusion;
  std::shared_ptr<UiDrawState> uiState;  // the draw list, kept from frame to frame
  bool scannedTexts = false;
  bool warnedGlyphs = false;

  bool BuildAtlas(std::string& error);
};

UiPass::UiPass() : impl_(std::make_unique<Impl>()) {}
UiPass::~UiPass() { Release(); }

bool UiPass::Init(const std::string& fontFile, int faceIndex, std::string& error) {
  Release();
  Impl& p = *impl_;
  p.regular = std::make_shared<FontFace>();
  std::string why = p.regular->Load(fontFile, faceIndex);
  if (!why.empty()) {
    error = why;
    return false;
  }
  std::string boldPath = BoldPathFor(fontFile);
  if (!boldPath.empty()) {
    auto bold = std::make_shared<FontFace>();
    // Load returns an empty string on success. A missing bold file is no error: text then gets its
    // weight by being drawn twice.
    if (bold->Load(boldPath, faceIndex).empty()) p.bold = bold;
  }
  IMGUI_CHECKVERSION();
  p.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(p.context);
  ImGuiIO& io = ImGui::GetIO();
  // Keeps ImGui from writing its settings and log files to the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the ImGui OpenGL 3 backend did not start";
    Release();
    return false;
  }
  p.backendReady = true;
  // Both steps make GL objects, and the atlas also needs the context and backend started above.
  if (!p.occlusion.Init(error) || !p.BuildAtlas(error)) {
    Release();
    return false;
  }
  p.measurer = std::make_shared<FontMeasurer>(p.regular, p.bold, p.glyphs);
  ui::SetTextMeasurer(p.measurer);
  return true;
}

void UiPass::Release() {
  Impl& p = *impl_;
  // Another measurer may have been installed since, so only our own is taken out.
  if (p.measurer && &ui::ActiveTextMeasurer() == p.measurer.get()) ui::SetTextMeasurer(nullptr);
  p.measurer.reset();
  p.images.Release();
  p.sprites = {};
  p.occlusion.Release();
  if (p.context) {
    // The backend's shutdown works on the current context, so ours must be current; it runs only
    // if the backend had started.
    ImGui::SetCurrentContext(p.context);
    if (p.backendReady) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(p.context);
  }
  p.context = nullptr;
  p.backendReady = false;
  // These font pointers belonged to the atlas destroyed with the context.
  p.fonts = {};
  p.uiState.reset();
  p.scannedTexts = false;
}

// Rebuilds the atlas from scratch with the characters known so far, in each weight and size, then
// replaces the GL texture. On failure `error` says why and the result is false.
bool UiPass::Impl::BuildAtlas(std::string& error) {
  ImGuiIO& io = ImGui::GetIO();
  glyphs->TakeChanges();
  std::vector<uint16_t> wanted = glyphs->Ranges();
  ranges.assign(wanted.begin(), wanted.end());
  io.Fonts->Clear();
  // Clear has just destroyed the fonts these pointers named. Entries that are not refilled stay
  // null, which the text drawing checks for.
  fonts = {};
  fonts.lineHeightEm = regular->lineHeightEm();
  for (int weight = 0; weight < 2; ++weight) {
    const FontFace* face = weight == 1 && bold ? bold.get() : regular.get();
    if (weight == 1 && !bold) break;
    for (size_t s = 0; s < kAtlasEms.size(); ++s) {
      ImFontConfig cfg;
      // Otherwise ImGui would free memory that belongs to the face when the atlas is cleared.
      cfg.FontDataOwnedByAtlas = false;  // the face keeps the file's bytes
      cfg.FontNo = face->faceIndex();
      cfg.OversampleH = s == 0 ? 2 : 1;
      cfg.OversampleV = 1;
      // ImGui sizes a font by its line box; ask for the box that makes one em this many pixels.
      float pixels = kAtlasEms[s] * face->lineHeightEm();
      ImFont* font = io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(face->data().data()),
                                                    static_cast<int>(face->data().size()), pixels, &cfg,
                                                    ranges.data());
      if (!font) {
        error = face->path() + ": the font atlas refused face " + std::to_string(face->faceIndex());
        return false;
      }
      fonts.faces[weight][s] = font;
      fonts.ems[s] = kAtlasEms[s];
    }
  }
  fonts.hasBold = bold != nullptr;
  if (!io.Fonts->Build()) {
    error = "the font atlas could not be built (" + std::to_string(glyphs->size()) + " glyphs)";
    return false;
  }
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  if (!ImGui_ImplOpenGL3_CreateFontsTexture()) {
    error = "the font atlas texture could not be made";
    return false;
  }
  return true;
}

void UiPass::Draw(World& world, const UiFrame& frame, UiPassStats& stats) {
  Impl& p = *impl_;
  if (!p.context) return;
  ImGui::SetCurrentContext(p.context);
  if (!p.scannedTexts) {
    GatherUiTexts(world, *p.glyphs);
    p.scannedTexts = true;
  }
  // The previous frame's state is passed in so that its storage is reused; on the first frame it
  // is null and PrepareUiDraw makes one.
  UiDrawInput input{world, frame, p.fonts, *p.glyphs, p.uiState};
  PrepareUiDraw(input);
  p.uiState = input.state;
  // Must happen before NewFrame, as ImGui locks the atlas during a frame, and before EmitUiDraw,
  // which uses the new font pointers.
  if (p.glyphs->changed()) {
    if (p.glyphs->size() > kMaxGlyphs) {
      if (!p.warnedGlyphs) Log::Warn("renderer: more than " + std::to_string(kMaxGlyphs) + " different characters in the UI; the atlas keeps the first ones");
      p.warnedGlyphs = true;
      // Takes the changes without building, so the atlas stays as it is and the texts still draw
      // with the glyphs it has.
      p.glyphs->TakeChanges();
    } else {
      std::string error;
      if (!p.BuildAtlas(error)) Log::Error("renderer: " + error);
      ++stats.atlasBuilds;
    }
  }
  // Comes before ImGui renders, as the callbacks in its draw list test the stencil values written
  // here.
  stats.drawCalls += MarkOccludedUiGroups(input, p.occlusion, stats.driver);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(frame.width), static_cast<float>(frame.height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = 1.0f / 30.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  // The background list belongs to no ImGui window, so the UI draws without one and is not clipped
  // to it.
  stats.commands = EmitUiDraw(input, p.images, p.sprites, ImGui::GetBackgroundDrawList());
  ImGui::Render();
  const ImDrawData* data = ImGui::GetDrawData();
  for (int i = 0; i < data->CmdListsCount; ++i)
    for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
      if (cmd.ElemCount > 0 && !cmd.UserCallback) ++stats.drawCalls;
  std::optional<DriverTimer> gl;
  // Started after the counting, so that only the rendering below is timed.
  if (stats.driver) gl.emplace(*stats.driver);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace bistro::render
