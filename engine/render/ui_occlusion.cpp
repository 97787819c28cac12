/*
 * Finds where world canvases are visible in front of the scene and limits their later drawing to
 * those pixels. Mark numbers the canvases and draws their bounds as invisible quads against the
 * scene's depth, leaving each number in the stencil buffer. UseUiStencil then runs inside ImGui's
 * rendering and tests against that number. Init must have succeeded with the GL context current
 * before Mark can draw.
 */
#include "engine/render/ui_occlusion.h"

#include <imgui.h>

// Must precede the include: it makes the header declare the GL functions themselves, not only
// their pointer types.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdint>
#include <optional>


namespace bistro::render {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// The group's drawing in its own space: the bounds of all its commands.
bool GroupBounds(const ui::UiDrawGroup& group, Vector2& lo, Vector2& hi) {
  bool any = false;
  // The first command sets both corners and later ones widen them. With no commands `lo` and `hi`
  // stay unset and the result is false.
  for (const ui::UiDrawCommand& cmd : group.commands) {
    const Vector2 a = cmd.bounds.min(), b = cmd.bounds.max();
    lo = any ? glm::min(lo, a) : a;
    hi = any ? glm::max(hi, b) : b;
    any = true;
  }
  return any;
}

}  // namespace

UiOcclusion::~UiOcclusion() { Release(); }

bool UiOcclusion::Init(std::string& error) {
  Release();
  if (!program_.Build("ui occlusion", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return true;
}

void UiOcclusion::Release() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_.Release();
  vao_ = buffer_ = 0;
}

int UiOcclusion::Mark(const ui::UiDrawList& list, const Matrix4x4& viewProjection, std::vector<int>& masks,
                      DriverWork* driver) {
  masks.assign(list.groups.size(), 0);
  std::vector<float> corners;
  int next = 1;
  for (size_t i = 0; i < list.groups.size() && next <= kMaxMasks; ++i) {
    const ui::UiDrawGroup& group = list.groups[i];
    Vector2 lo, hi;
    if (!group.worldSpace || !group.occluded || !GroupBounds(group, lo, hi)) continue;
    // Numbers start at 1 because 0 is the cleared stencil and means no mask; the 8-bit buffer ends
    // at 255.
    masks[i] = next++;
    // Triangle-strip order: bounds from (0, 0) to (2, 1) give (0,0), (0,1), (2,0), (2,1), whose
    // two triangles cover the rectangle.
    for (const Vector2& p : {lo, Vector2(lo.x, hi.y), Vector2(hi.x, lo.y), hi}) {
      const Vector4 w = group.toWorld * Vector4(p, 0, 1);
      corners.insert(corners.end(), {w.x, w.y, w.z});
    }
  }
  if (corners.empty() || !program_.id()) return 0;
  std::optional<DriverTimer> gl;
  if (driver) gl.emplace(*driver);

  program_.Use();
  program_.Set("uViewProj", viewProjection);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);
  // A clear obeys the scissor rectangle and the stencil write mask, so both are opened first or
  // old marks could survive.
  glDisable(GL_SCISSOR_TEST);
  glClearStencil(0);
  glStencilMask(0xFF);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  // The number is written only where the depth test passes, so pixels hidden by the scene keep 0.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  int quad = 0;
  for (int mask : masks) {
    if (!mask) continue;
    glStencilFunc(GL_ALWAYS, mask, 0xFF);
    // Quads exist only for masked groups, in group order: masks {0, 1, 0, 2} draw from vertices 0
    // and 4.
    glDrawArrays(GL_TRIANGLE_STRIP, quad * 4, 4);
    ++quad;
  }
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  return quad;
}

void UseUiStencil(const ImDrawList*, const ImDrawCmd* cmd) {
  const int mask = static_cast<int>(reinterpret_cast<intptr_t>(cmd->UserCallbackData));
  if (!mask) {
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  // Blocks stencil writes while the canvas draws, so the marks stay as Mark left them.
  glStencilMask(0);
  glStencilFunc(GL_EQUAL, mask, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

}  // namespace bistro::render
