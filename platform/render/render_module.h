#pragma once
// The scene side of rendering: component types for scene data and the per-scene system.
//
//   register_render_types();   // MeshRenderer, SkinnedMeshRenderer, LineRenderer,
//                              // TrailRenderer, Camera, MiniMap
//   install_render(engine);    // before making scenes: every scene samples its trails
//   SceneRenderer renderer(gl_renderer, content_dir);   // with a RenderWindow's context
//   renderer.draw(engine.scene(), window.framebuffer_size());   // each frame
#include "platform/render/camera_component.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mini_map.h"
#include "platform/render/trail_renderer.h"

namespace triform {

class Engine;

// Idempotent.
void register_render_types();
// Adds a RenderSceneSystem to every scene made from now on (once per scene).
void install_render(Engine& engine);

}  // namespace triform
