/*
 * Uploads the unit shapes and shader programs once, then draws a collected scene with one
 * instanced call per batch. Init fills one vertex array per shape and detail level, and they all
 * read the same instance buffer, which DrawInstances refills before each call. Draw runs the
 * stages in a fixed order, because each relies on the depth, alpha or GL state the one before it
 * leaves. Init, Draw and Release need a current GL context.
 */
#include "engine/render/mesh_pass.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>

#include "engine/render/mesh_shaders.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_program.h"

namespace bistro::render {

namespace {

// One instance of the blob draw: six packed floats, 24 bytes, with the radius at offset 12 and
// alpha at 20. Init describes this layout to GL through offsetof, so a new field also needs an
// attribute there and in the blob vertex shader.
struct ShadowBlobGpu {
  float center[3];
  float radius[2];
  float alpha;
};

// Records an attribute that advances once per instance, not per vertex. It applies to the vertex
// array and GL_ARRAY_BUFFER bound at the time of the call, so both must be bound first.
void InstanceAttribute(GLuint location, int components, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}

}  // namespace

// Defined here so that the header needs no shader types. The constructor and destructor are in
// this file for the same reason: unique_ptr needs the complete type to destroy it.
struct MeshPass::Programs {
  ShaderProgram mesh, blob, shade, particle;
};

MeshPass::MeshPass() = default;
MeshPass::~MeshPass() { Release(); }

// Frees what an earlier Init made, so it can be called again. The programs build in order and stop
// at the first failure, before any buffer is created.
bool MeshPass::Init(std::string& error) {
  Release();
  programs_ = std::make_unique<Programs>();
  if (!programs_->mesh.Build("mesh", kMeshVertex, kMeshFragment, error) ||
      !programs_->blob.Build("shadow", kBlobVertex, kBlobFragment, error) ||
      !programs_->shade.Build("shadow shade", kFullscreenVertex, kShadeFragment, error) ||
      !programs_->particle.Build("particle", kParticleVertex, kParticleFragment, error))
    return false;

  // Shared by the vertex arrays of all the shapes. Later uploads replace its storage but keep its
  // name, so the attribute pointers recorded below stay valid.
  glGenBuffers(1, &instanceBuffer_);
  for (int m = 0; m < kShapeListCount; ++m) {
    // The first kPrimitiveCount entries are fine, the rest repeat the shapes coarse. With six
    // shapes, m = 8 is shape 2 (Sphere), coarse. Draw computes its index by the same layout.
    MeshData data = BuildPrimitive(static_cast<PrimitiveMesh>(m % kPrimitiveCount),
                                   m < kPrimitiveCount ? MeshDetail::Fine : MeshDetail::Coarse);
    GpuMesh& g = meshes_[m];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &g.indexBuffer);
    // The vertex array remembers this binding, so it must be made while g.vao is bound. The array
    // buffer is captured by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(data.indices.size());
    // The pointers set above keep reading the vertex buffer; only the ones that follow read
    // instances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix attribute takes one location per column: locations 2 to 5 at 0, 16, 32 and 48 bytes
    // into the model matrix.
    for (int c = 0; c < 4; ++c)
      InstanceAttribute(2 + c, 4, offsetof(MeshInstance, model) + sizeof(glm::vec4) * c);
    // Three columns of three floats, locations 6 to 8, 12 bytes apart.
    for (int c = 0; c < 3; ++c)
      InstanceAttribute(6 + c, 3, offsetof(MeshInstance, normalMatrix) + sizeof(glm::vec3) * c);
    InstanceAttribute(9, 4, offsetof(MeshInstance, color));
    InstanceAttribute(10, 4, offsetof(MeshInstance, patternColor));
    InstanceAttribute(11, 4, offsetof(MeshInstance, params));
    InstanceAttribute(12, 4, offsetof(MeshInstance, shape));
  }

  // Two triangles with corners at -1 and 1, so the fragment shaders can use the length of the
  // corner as the distance from the centre.
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &blobVao_);
  glBindVertexArray(blobVao_);
  glGenBuffers(1, &blobQuad_);
  glBindBuffer(GL_ARRAY_BUFFER, blobQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &blobBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
  const GLsizei stride = sizeof(ShadowBlobGpu);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ShadowBlobGpu, center)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ShadowBlobGpu, radius)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ShadowBlobGpu, alpha)));
  glVertexAttribDivisor(3, 1);

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  // Particles share the corner quad with the blobs; only the instance data differs.
  glBindBuffer(GL_ARRAY_BUFFER, blobQuad_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const GLsizei pstride = sizeof(ParticleQuad);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(offsetof(ParticleQuad, center)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(offsetof(ParticleQuad, size)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(offsetof(ParticleQuad, color)));
  glVertexAttribDivisor(3, 1);

  // Has no attributes, since the vertex shader works from gl_VertexID, but a core profile still
  // needs a vertex array bound to draw.
  glGenVertexArrays(1, &fullscreenVao_);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// Deletes only nonzero handles and then zeroes them, so a second call, or one before Init, does
// nothing.
void MeshPass::Release() {
  for (GpuMesh& g : meshes_) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vertexBuffer) glDeleteBuffers(1, &g.vertexBuffer);
    if (g.indexBuffer) glDeleteBuffers(1, &g.indexBuffer);
    g = {};
  }
  unsigned buffers[] = {instanceBuffer_, blobQuad_, blobBuffer_, particleBuffer_};
  for (unsigned b : buffers)
    if (b) glDeleteBuffers(1, &b);
  unsigned arrays[] = {blobVao_, fullscreenVao_, particleVao_};
  for (unsigned a : arrays)
    if (a) glDeleteVertexArrays(1, &a);
  instanceBuffer_ = blobQuad_ = blobBuffer_ = particleBuffer_ = 0;
  blobVao_ = fullscreenVao_ = particleVao_ = 0;
  programs_.reset();
}

// Expects the mesh program in use with its uniforms set. An empty batch returns early and does not
// count as a draw call.
void MeshPass::DrawInstances(int mesh, const MeshInstance* instances, int count, MeshPassStats& stats) {
  if (count <= 0) return;
  const GpuMesh& g = meshes_[mesh];
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Orphan the old storage so the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances);
  glBindVertexArray(g.vao);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.drawCalls;
  stats.instances += count;
}

// Expects the target frame bound, with depth and an alpha channel for the shadows. Returns with
// depth test and depth writes on, blending and culling off, and counter-clockwise fronts.
void MeshPass::Draw(const SceneDrawList& list, const SceneView& view, const LightSetup& light, MeshPassStats& stats) {
  if (!programs_) return;
  ShaderProgram& p = programs_->mesh;
  p.Use();
  p.Set("uViewProj", view.viewProjection);
  p.Set("uLightDir", light.direction);
  Vector3 sun = Vector3(light.color.r, light.color.g, light.color.b) * light.intensity;
  Vector3 sky = Vector3(light.ambientColor.r, light.ambientColor.g, light.ambientColor.b) * light.ambientIntensity;
  p.Set("uLightColor", sun);
  p.Set("uSky", sky);
  // Light from below is the sky colour warmed and dimmed: a sky of (1, 1, 1) gives about (0.71,
  // 0.64, 0.59).
  p.Set("uGround", sky * Vector3(0.95f, 0.85f, 0.78f) * 0.75f);
  p.Set("uCameraPos", view.position);
  p.Set("uCameraForward", view.forward);
  p.Set("uOrtho", view.orthographic ? 1 : 0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles wind outward by the right-hand rule; in this left-handed view that shows as clockwise.
  glFrontFace(GL_CW);
  // Small round things first and boxes and planes (floors, walls) last: what they hide is not shaded.
  static constexpr PrimitiveMesh kOrder[] = {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                             PrimitiveMesh::Cone, PrimitiveMesh::Box, PrimitiveMesh::Plane};
  // A mirroring transform reverses the winding on screen, so those instances have their own lists
  // and the opposite front face. With the wrong one, culling would remove the near sides and show
  // the insides.
  for (bool mirrored : {false, true}) {
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    const auto& lists = mirrored ? list.mirrored : list.opaque;
    for (PrimitiveMesh shape : kOrder)
      for (int detail = 0; detail < kMeshDetailCount; ++detail) {
        int m = static_cast<int>(shape) + kPrimitiveCount * detail;
        DrawInstances(m, lists[m].data(), static_cast<int>(lists[m].size()), stats);
      }
  }
  glFrontFace(GL_CW);

  // Runs after the opaque shapes, whose depth the blobs test against, and before the see-through
  // ones, which the shade therefore does not darken.
  DrawShadows(list, view, light, stats);

  if (!list.transparent.empty()) {
    // DrawShadows may have switched programs. The uniforms set above belong to the program and are
    // still in place.
    p.Use();
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The alpha factors zero and one leave the frame's own alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Depth is still tested, so opaque shapes hide these, but they do not hide each other or the
    // particles.
    glDepthMask(GL_FALSE);
    std::vector<MeshInstance> run;
    // Merges only neighbours of the same shape, which keeps the list's order. Shapes 2, 2, 0, 2
    // make three draws of 2, 1 and 1 instances.
    for (size_t i = 0; i < list.transparent.size();) {
      int shape = list.transparent[i].shape;
      run.clear();
      while (i < list.transparent.size() && list.transparent[i].shape == shape) run.push_back(list.transparent[i++].instance);
      DrawInstances(shape, run.data(), static_cast<int>(run.size()), stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  DrawParticles(list, view, stats);
  glBindVertexArray(0);
}

// Draws the particles in list order with one call of six vertices each. Draw has already checked
// that programs_ exists.
void MeshPass::DrawParticles(const SceneDrawList& list, const SceneView& view, MeshPassStats& stats) {
  if (list.particles.empty()) return;
  ShaderProgram& p = programs_->particle;
  p.Use();
  p.Set("uViewProj", view.viewProjection);
  // The camera's right and up in world space: the first two rows of the view rotation.
  p.Set("uRight", Vector3(view.view[0][0], view.view[1][0], view.view[2][0]));
  // glm indexes by column and then row, so a fixed second index walks along a row.
  p.Set("uUp", Vector3(view.view[0][1], view.view[1][1], view.view[2][1]));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleQuad)),
               list.particles.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.particles.size()));
  ++stats.drawCalls;
  stats.instances += static_cast<int>(list.particles.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void MeshPass::DrawShadows(const SceneDrawList& list, const SceneView& view, const LightSetup&, MeshPassStats& stats) {
  if (list.shadows.empty()) return;
  std::vector<ShadowBlobGpu> blobs;
  blobs.reserve(list.shadows.size());
  for (const ShadowBlob& s : list.shadows)
    blobs.push_back({{s.center.x, s.center.y, s.center.z}, {s.radius.x, s.radius.y}, s.alpha});

  // Gather the darkest blob per pixel in the alpha channel, then darken once by it.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  // The clear obeys the colour mask, so it zeroes alpha and leaves the drawn colours alone.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the blobs towards the camera in depth, so they pass the test against the surface they
  // lie on instead of flickering with it.
  glPolygonOffset(-2, -2);
  glEnable(GL_BLEND);
  // With GL_MAX the blend factors are ignored.
  glBlendEquation(GL_MAX);
  glBlendFunc(GL_ONE, GL_ONE);
  programs_->blob.Use();
  programs_->blob.Set("uViewProj", view.viewProjection);
  glBindVertexArray(blobVao_);
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs.size() * sizeof(ShadowBlobGpu)), blobs.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
  ++stats.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Alpha is now read by the blend and must not be overwritten.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glBlendEquation(GL_FUNC_ADD);
  // Gives shade * a + frame * (1 - a). With a = 0.5, a channel of 0.8 and a shade of 0.30 become
  // 0.55; where a is 0 the pixel is unchanged.
  glBlendFunc(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA);
  programs_->shade.Use();
  programs_->shade.Set("uShadowColor", Vector3(0.30f, 0.24f, 0.36f));
  glBindVertexArray(fullscreenVao_);
  // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
  // screen.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;

  // Puts alpha back to 1, since the gathered amounts would otherwise remain in the frame. The
  // clear colour stays changed afterwards.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Restores the state the see-through pass counts on, above all depth test and culling.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace bistro::render
