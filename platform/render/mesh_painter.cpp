/*
 * Draws batches of mesh copies with a shader variant picked from what the batch and the scene
 * need. The setters and begin() store shared state and raise a pass counter; draw_instances then
 * picks the variant, building it on first use, and uploads the shared uniforms only if that
 * variant has not had them in this pass. Per-copy values travel in the instance buffer instead. A
 * begin() has to come before the first draw_instances, and construction, drawing and ready() need
 * a current GL context.
 */
#include "platform/render/mesh_painter.h"

#include <algorithm>
#include <string>

#include "platform/render/gl_functions.h"
#include "platform/render/shadow_map.h"

namespace triform::render {
namespace {

// Texture unit of the shadow map. Draws bind it here and then select unit 0 again.
constexpr int kShadowUnit = 1;

// The features a program is built with; each leaves its code out when off, since a software
// rasteriser runs both sides of a branch.
constexpr unsigned kLit = 1, kShiny = 2, kShadowed = 4, kGamma = 8, kFog = 16;

// A mat4 attribute takes one location per column, so a_model fills 3 to 6 and the tint starts at
// 7. Only x of a_roughness_lit is read: whether a copy is lit comes from the LIT variant.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in mat4 a_model;
layout(location = 7) in vec4 a_tint;
layout(location = 8) in vec4 a_emissive_flash;
layout(location = 9) in vec2 a_roughness_lit;
uniform mat4 u_view_projection;
uniform mat4 u_shadow_texture_projection;
uniform float u_shadow_offset;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_world;
out vec3 v_shadow_coord;
flat out vec4 v_emissive_flash;
flat out float v_roughness;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_color = a_tint * a_color;
    v_emissive_flash = a_emissive_flash;
    v_roughness = a_roughness_lit.x;
    v_world = world.xyz;
#if LIT
    // The normal matrix (the inverse's transpose) up to its scale: the cofactors, with the
    // determinant's sign so mirrored copies keep their normals outwards.
    mat3 m = mat3(a_model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0;
    v_normal = cofactors * a_normal * handedness;
#else
    v_normal = vec3(0.0, 1.0, 0.0);
#endif
#if SHADOWED
    // Sampling a little off the surface along its normal keeps it from shadowing itself. The
    // sun's box is orthographic: no division per pixel.
    vec3 offset = normalize(v_normal) * u_shadow_offset;
    v_shadow_coord = (u_shadow_texture_projection * vec4(world.xyz + offset, 1.0)).xyz;
#else
    v_shadow_coord = vec3(0.0);
#endif
    gl_Position = u_view_projection * world;
}
)";

// The order of steps matters: light and emissive first, then fog, then the flash, so a hit body
// turns white even deep in fog. Fog falls off with the square of distance times density: at
// density 0.01 and 100 units away, exp(-1), about 37%, of the surface colour remains. Roughness
// 0.5 gives a highlight exponent of 42 at 0.3 of the light colour.
constexpr const char* kFragment = R"(
precision highp sampler2DShadow;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_world;
in vec3 v_shadow_coord;
flat in vec4 v_emissive_flash;
flat in float v_roughness;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform sampler2DShadow u_shadow_map;
out vec4 frag_color;

// Gamma 2 rather than 2.2: a square and a square root are cheap on software drivers.
#if GAMMA
vec3 to_linear(vec3 c) { return c * c; }
vec3 to_display(vec3 c) { return sqrt(max(c, vec3(0.0))); }
#else
vec3 to_linear(vec3 c) { return c; }
vec3 to_display(vec3 c) { return c; }
#endif

void main() {
    vec4 base = v_color;
    vec3 colour = base.rgb;
    vec3 emissive = v_emissive_flash.rgb;
#if LIT
    vec3 n = normalize(v_normal);
    float lambert = max(dot(n, -u_light_direction), 0.0);
    float sun = 1.0;
#if SHADOWED
    // 1 in full sun, 0 in full shadow; the filtered comparison blends the four nearest
    // texels, which softens the edge. Outside the sun's box the map's edge texels, which
    // nothing is drawn into, answer full sun.
    sun = texture(u_shadow_map, v_shadow_coord);
    lambert *= sun;
#endif
    vec3 highlight = vec3(0.0);
#if SHINY
    float roughness = v_roughness;
    vec3 halfway = normalize(normalize(u_eye - v_world) - u_light_direction);
    float shininess = mix(80.0, 4.0, roughness);
    highlight = u_light_color * (0.6 * (1.0 - roughness) * sun * float(lambert > 0.0)) *
                pow(max(dot(n, halfway), 0.0), shininess);
#endif
    vec3 ambient = mix(u_ground_ambient, u_ambient, n.y * 0.5 + 0.5);
    colour = to_display(to_linear(base.rgb) * (ambient + u_light_color * lambert) + highlight +
                        to_linear(emissive));
#else
    colour += emissive;
#endif
#if FOG
    float distance = length(v_world - u_eye) * u_fog_density;
    colour = mix(u_fog_color, colour, exp(-distance * distance));
#endif
    colour = mix(colour, vec3(1.0), clamp(v_emissive_flash.a, 0.0, 1.0));
    frag_color = vec4(colour, base.a);
}
)";

// Each name is defined as 0 or 1 rather than left out, since GLSL does not read an undefined name
// in #if as 0. Both stages must get the same mask.
std::string with_features(unsigned features, const char* body) {
    std::string text;
    text += (features & kLit) != 0 ? "#define LIT 1\n" : "#define LIT 0\n";
    text += (features & kShiny) != 0 ? "#define SHINY 1\n" : "#define SHINY 0\n";
    text += (features & kShadowed) != 0 ? "#define SHADOWED 1\n" : "#define SHADOWED 0\n";
    text += (features & kGamma) != 0 ? "#define GAMMA 1\n" : "#define GAMMA 0\n";
    text += (features & kFog) != 0 ? "#define FOG 1\n" : "#define FOG 0\n";
    text += body;
    return text;
}

}  // namespace

MeshPainter::MeshPainter() {
    gl::GenBuffers(1, &instance_buffer_);
}

MeshPainter::~MeshPainter() {
    gl::DeleteBuffers(1, &instance_buffer_);
}

bool MeshPainter::ready() const {
    // Builds the plain lit variant if no draw has done so yet. Other variants are built, and can
    // fail, at their first draw.
    return program(kLit).valid();
}

const ShaderProgram& MeshPainter::program(unsigned features) const {
    Variant& variant = variants_[features];
    if (!variant.built) {
        // Set before building, so a failed variant is not compiled again on each draw. It stays in
        // the table, and callers find out through valid() or use().
        variant.built = true;
        variant.program = ShaderProgram("lit mesh", with_features(features, kVertex),
                                        with_features(features, kFragment));
    }
    return variant.program;
}

void MeshPainter::draw(const GpuMesh& mesh, const glm::mat4& model,
                       const glm::mat4& view_projection, const MeshMaterial& material) const {
    const MeshInstance instance{.model = model,
                                .color = material.color,
                                .emissive = material.emissive,
                                .flash = material.flash,
                                .roughness = material.roughness,
                                .lit = material.lit ? 1.0f : 0.0f};
    // Replaces the stored camera and starts a new pass, so a draw() between begin() and
    // draw_instances() changes the camera for the batches that follow.
    begin(view_projection);
    draw_instances(mesh, std::span(&instance, 1), material.color.a < 1.0f);
}

void MeshPainter::begin(const glm::mat4& view_projection) const {
    // No GL call is made here. Each variant picks up the matrix at its first draw in the new pass.
    view_projection_ = view_projection;
    ++pass_;
}

void MeshPainter::draw_instances(const GpuMesh& mesh, std::span<const MeshInstance> instances,
                                 bool blended) const {
    // front() below needs at least one copy.
    if (instances.empty()) {
        return;
    }
    // The copies of one call share whether they are lit (the caller groups them so).
    const bool lit = instances.front().lit > 0.5f;
    const bool shadowed = lit && shadow_ != nullptr && shadow_->ready();
    unsigned features = 0;
    if (lit) {
        features |= kLit;
        // One smooth copy turns the highlight on for the whole batch. Fully rough copies look the
        // same either way, as their highlight is scaled by 1 - 1 = 0.
        if (std::any_of(instances.begin(), instances.end(),
                        [](const MeshInstance& c) { return c.roughness < 1.0f; })) {
            features |= kShiny;
        }
    }
    features |= shadowed ? kShadowed : 0;
    features |= lighting_.gamma_correct ? kGamma : 0;
    features |= lighting_.fog_density > 0.0f ? kFog : 0;
    const ShaderProgram& shader = program(features);
    if (!shader.use()) {
        return;
    }
    Variant& variant = variants_[features];
    // Uniforms belong to a program and survive switching to another, so one upload per variant and
    // pass is enough. Both counters start at 0, which is why a pass must have begun before the
    // first draw. If the shadow map's matrix changes during a pass, variants already used keep the
    // old one until the next begin() or setter call.
    if (variant.pass != pass_) {
        variant.pass = pass_;
        shader.set("u_view_projection", view_projection_);
        // The shader takes dot products with this as a unit vector, while set_lighting accepts a
        // direction of any length.
        shader.set("u_light_direction", glm::normalize(lighting_.direction));
        shader.set("u_light_color", lighting_.color);
        shader.set("u_ambient", lighting_.ambient);
        shader.set("u_ground_ambient", lighting_.ground_ambient);
        shader.set("u_eye", eye_);
        shader.set("u_fog_color", lighting_.fog_color);
        shader.set("u_fog_density", lighting_.fog_density);
        if (shadowed) {
            // Clip space of the sun's box to the map's texture coordinates and depth.
            const glm::mat4 to_texture{{0.5f, 0.0f, 0.0f, 0.0f},
                                       {0.0f, 0.5f, 0.0f, 0.0f},
                                       {0.0f, 0.0f, 0.5f, 0.0f},
                                       {0.5f, 0.5f, 0.5f, 1.0f}};
            shader.set("u_shadow_map", kShadowUnit);
            shader.set("u_shadow_texture_projection", to_texture * shadow_->view_projection());
            // The offset follows the map's resolution: a texel covering 0.04 world units moves the
            // sample 0.06 along the normal.
            shader.set("u_shadow_offset", 1.5f * shadow_->texel_world_size());
        }
    }
    // The full state is set on each call because other painters leave theirs behind; LinePainter,
    // for one, leaves culling off and blending on.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    if (blended) {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Nearer solid things still hide these copies, as the depth test stays on, but the copies
        // do not hide what is drawn later behind them.
        gl::DepthMask(GL_FALSE);
    } else {
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
    }
    if (shadowed) {
        gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
        gl::BindTexture(GL_TEXTURE_2D, shadow_->texture());
        // Back to unit 0, so that code binding a texture without choosing a unit does not replace
        // the shadow map.
        gl::ActiveTexture(GL_TEXTURE0);
    }
    mesh.draw_instances(instance_buffer_, instances);
    // Undoes the blended case, since a depth clear with the mask off would leave the old depths in
    // place.
    gl::DepthMask(GL_TRUE);
}

}  // namespace triform::render
