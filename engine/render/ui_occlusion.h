// Hides world canvases behind the 3D scene where they ask for it
// (Canvas::occludedByScene): a price display lying flat on the floor must
// never cover the character standing on it.
//
// The UI is drawn by ImGui after the meshes, without depth. So before it, each
// such canvas's rectangle is drawn at its place in the 3D view against the
// scene's depth, colour off, writing its own value into the stencil buffer
// where it is seen. While that canvas's triangles are drawn, a draw-list
// callback lets them through only where the stencil holds that value.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/driver_work.h"
#include "engine/render/shader_program.h"
#include "engine/ui/ui_draw_list.h"

struct ImDrawList;
struct ImDrawCmd;

namespace bistro::render {

class UiOcclusion {
 public:
  static constexpr int kMaxMasks = 255;  // stencil values; later canvases draw unmasked

  UiOcclusion() = default;
  ~UiOcclusion();
  UiOcclusion(const UiOcclusion&) = delete;
  UiOcclusion& operator=(const UiOcclusion&) = delete;

  bool Init(std::string& error);  // needs the GL context current
  void Release();
  // Marks the stencil of the bound framebuffer (its depth holds the scene) for
  // the occluded world groups. `masks[i]` is group i's stencil value, 0 for none.
  // Returns the GL draw calls made; the time inside the GL calls goes to `driver` if given.
  int Mark(const ui::UiDrawList& list, const Matrix4x4& viewProjection, std::vector<int>& masks,
           DriverWork* driver = nullptr);

 private:
  ShaderProgram program_;
  unsigned vao_ = 0, buffer_ = 0;
};

// The draw-list callback: user data is the stencil value to draw within, 0 to stop masking.
void UseUiStencil(const ImDrawList* list, const ImDrawCmd* cmd);

}  // namespace bistro::render
