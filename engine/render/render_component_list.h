// The drawing components, for the registry that lets files name them:
//   RegisterRenderComponents(ComponentRegistry::Global());
// Plain data (bistro_render_components): the headless build registers them too.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace bistro {

template <class Registry>
void RegisterRenderComponents(Registry& registry) {
  registry.template Add<MeshRenderer>();
  registry.template Add<Camera>();
  registry.template Add<Light>();
}

}  // namespace bistro
