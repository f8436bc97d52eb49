#pragma once
// Draws a frame of a scene: each enabled camera in depth order clears its viewport (sky or
// solid colour) and draws the mesh renderers, lines and trails; then the scene's user
// interface goes over the whole target. Mesh renderers are gathered once a frame and drawn
// instanced: every copy of one shape or model part in the camera's view goes in one call, the
// opaque ones first, then the see-through ones from far to near. A scene without cameras is cleared
// dark and still gets its user interface. Debug lines from scene systems (physics colliders, ray
// casts) are drawn on top of the world while debug drawing is on.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/render/model_library.h"
#include "platform/render/renderer.h"
#include "platform/render/shadow_map.h"
#include "platform/render/ui_painter.h"

namespace triform {

class Scene;
class MeshRenderer;

// A world-space segment for the debug overlay.
struct DebugSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color color;
};

// Lists a scene's debug segments; the app adds one per module that offers them.
using DebugLineSource = std::function<void(Scene& scene, std::vector<DebugSegment>& out)>;

class SceneRenderer {
  public:
    // `content_dir` is where UI picture paths ("ui/button.png") are found.
    SceneRenderer(render::Renderer& renderer, std::filesystem::path content_dir);
    ~SceneRenderer();

    // Draws into the bound target of `target_size` pixels. `scene` may be null (cleared only).
    void draw(Scene* scene, glm::ivec2 target_size);

    void add_debug_line_source(DebugLineSource source) {
        debug_sources_.push_back(std::move(source));
    }
    // The scene's sun. The default comes from behind a camera that looks along +z, over its
    // left shoulder, so the faces a default camera sees are lit.
    void set_lighting(const render::Lighting& lighting) { lighting_ = lighting; }
    static render::Lighting default_lighting();
    // Whether the sun casts shadows (on by default).
    void set_shadows(bool on) { shadows_ = on; }

    bool debug_drawing() const { return debug_drawing_; }
    void set_debug_drawing(bool on) { debug_drawing_ = on; }
    void toggle_debug_drawing() { debug_drawing_ = !debug_drawing_; }

    static constexpr glm::vec4 kNoCameraColor{0.06f, 0.06f, 0.08f, 1.0f};

  private:
    // One copy of a mesh to draw this frame.
    struct DrawItem {
        const render::GpuMesh* mesh = nullptr;
        render::MeshInstance instance;
        glm::vec3 centre{0.0f};  // of a sphere that holds it, world space
        float radius = 0.0f;
        bool casts_shadow = false;
        bool blended = false;
        bool ground = false;      // a flat plane: drawn after the rest, casts nothing
        std::uint32_t group = 0;  // the same for every copy of one mesh (and light)
        float order = 0.0f;       // how near the eye: the order of a pass
    };

    // Gathers every enabled mesh renderer's copies into items_.
    void gather(Scene& scene);
    void add_item(const MeshRenderer& renderer, const render::GpuMesh& gpu, const glm::mat4& model,
                  const render::MeshInstance& instance);
    // `sky`, when the camera clears to the sky, is drawn behind the opaque world.
    void draw_world(Scene& scene, const render::CameraView& view, const render::SkyDome* sky);
    void draw_shadows(const render::CameraView& view);
    // Draws `picked` (indices into items_) grouped by mesh: with the mesh painter, near the
    // `eye` first, or without an eye into the shadow map.
    void draw_batches(std::vector<std::uint32_t>& picked, const glm::vec3* eye);
    const render::GpuMesh* mesh_for(const MeshRenderer& renderer);
    // Adds the parts of the renderer's model; false when it has no model. A model that cannot
    // be read is logged once and draws nothing.
    bool add_model_parts(const MeshRenderer& renderer, const glm::mat4& world);

    render::Renderer& renderer_;
    render::UiPainter ui_;
    render::Lighting lighting_ = default_lighting();
    bool shadows_ = true;
    std::unique_ptr<render::ShadowMap> shadow_map_;
    bool debug_drawing_ = false;
    std::vector<DebugLineSource> debug_sources_;
    // Uploaded shapes by (shape, radius, height); boxes and planes are unit-sized and scaled.
    std::map<std::tuple<int, float, float>, std::unique_ptr<render::GpuMesh>> meshes_;
    std::vector<DebugSegment> debug_scratch_;
    // Uploaded model parts, parallel to each model's parts.
    std::map<const render::ModelAsset*, std::vector<std::unique_ptr<render::GpuMesh>>>
        model_meshes_;
    std::set<std::string> reported_models_;
    // This frame's copies and the scratch the passes sort and stream them through (kept, so a
    // frame allocates nothing once they have grown).
    std::vector<DrawItem> items_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<std::uint32_t> picked_;
    std::vector<render::MeshInstance> instances_;
    std::vector<float> group_nearest_;
    std::unordered_map<const render::GpuMesh*, std::uint32_t> groups_;
};

}  // namespace triform
