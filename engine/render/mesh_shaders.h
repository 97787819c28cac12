// GLSL sources of the scene passes: lit shapes, blob shadows, the shadow shade, particles.
#pragma once

namespace bistro::render {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kFullscreenVertex;
extern const char* const kShadeFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace bistro::render
