#include "platform/render/mesh_painter.h"

#include "platform/render/gl_functions.h"
#include "platform/render/shadow_map.h"

namespace triform::render {
namespace {

constexpr int kShadowUnit = 1;

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform mat4 u_shadow_view_projection;
uniform float u_shadow_offset;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_world;
out vec4 v_shadow_coord;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_normal = u_normal_matrix * a_normal;
    v_color = a_color;
    v_world = world.xyz;
    // Sampling a little off the surface along its normal keeps it from shadowing itself.
    vec3 offset = normalize(v_normal) * u_shadow_offset;
    v_shadow_coord = u_shadow_view_projection * vec4(world.xyz + offset, 1.0);
    gl_Position = u_view_projection * world;
}
)";

constexpr const char* kFragment = R"(
precision highp sampler2DShadow;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_world;
in vec4 v_shadow_coord;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_emissive;
uniform float u_flash;
uniform float u_roughness;
uniform int u_gamma;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform int u_shadowed;
uniform sampler2DShadow u_shadow_map;
out vec4 frag_color;

// Gamma 2 rather than 2.2: a square and a square root are cheap on software drivers.
vec3 to_linear(vec3 c) { return u_gamma != 0 ? c * c : c; }
vec3 to_display(vec3 c) { return u_gamma != 0 ? sqrt(max(c, vec3(0.0))) : c; }

// 1 in full sun, 0 in full shadow; the filtered comparison blends the four nearest texels,
// which softens the edge.
float sunlight() {
    if (u_shadowed == 0) {
        return 1.0;
    }
    vec3 p = v_shadow_coord.xyz / v_shadow_coord.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    return texture(u_shadow_map, p);
}

void main() {
    vec4 base = u_color * v_color;
    vec3 colour = base.rgb;
    if (u_lit != 0) {
        vec3 n = normalize(v_normal);
        float lambert = max(dot(n, -u_light_direction), 0.0);
        vec3 highlight = vec3(0.0);
        if (lambert > 0.0) {
            float sun = sunlight();
            lambert *= sun;
            if (u_roughness < 1.0) {
                vec3 halfway = normalize(normalize(u_eye - v_world) - u_light_direction);
                float shininess = mix(80.0, 4.0, u_roughness);
                highlight = u_light_color * (0.6 * (1.0 - u_roughness) * sun) *
                            pow(max(dot(n, halfway), 0.0), shininess);
            }
        }
        vec3 ambient = mix(u_ground_ambient, u_ambient, n.y * 0.5 + 0.5);
        colour = to_display(to_linear(base.rgb) * (ambient + u_light_color * lambert) +
                            highlight + to_linear(u_emissive));
    } else {
        colour += u_emissive;
    }
    if (u_fog_density > 0.0) {
        float distance = length(v_world - u_eye) * u_fog_density;
        colour = mix(u_fog_color, colour, exp(-distance * distance));
    }
    colour = mix(colour, vec3(1.0), clamp(u_flash, 0.0, 1.0));
    frag_color = vec4(colour, base.a);
}
)";

}  // namespace

MeshPainter::MeshPainter() : program_("lit mesh", kVertex, kFragment) {}

void MeshPainter::draw(const GpuMesh& mesh, const glm::mat4& model,
                       const glm::mat4& view_projection, const MeshMaterial& material) const {
    if (!program_.use()) {
        return;
    }
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    if (material.color.a < 1.0f) {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl::Disable(GL_BLEND);
    }
    program_.set("u_model", model);
    program_.set("u_view_projection", view_projection);
    program_.set("u_normal_matrix", glm::mat3(glm::transpose(glm::inverse(model))));
    program_.set("u_color", material.color);
    program_.set("u_lit", material.lit ? 1 : 0);
    program_.set("u_emissive", material.emissive);
    program_.set("u_flash", material.flash);
    program_.set("u_roughness", material.roughness);
    program_.set("u_light_direction", glm::normalize(lighting_.direction));
    program_.set("u_light_color", lighting_.color);
    program_.set("u_ambient", lighting_.ambient);
    program_.set("u_ground_ambient", lighting_.ground_ambient);
    program_.set("u_gamma", lighting_.gamma_correct ? 1 : 0);
    program_.set("u_eye", eye_);
    program_.set("u_fog_color", lighting_.fog_color);
    program_.set("u_fog_density", lighting_.fog_density);
    const bool shadowed = shadow_ != nullptr && shadow_->ready();
    program_.set("u_shadowed", shadowed ? 1 : 0);
    program_.set("u_shadow_map", kShadowUnit);
    if (shadowed) {
        gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
        gl::BindTexture(GL_TEXTURE_2D, shadow_->texture());
        gl::ActiveTexture(GL_TEXTURE0);
        program_.set("u_shadow_view_projection", shadow_->view_projection());
        program_.set("u_shadow_offset", 1.5f * shadow_->texel_world_size());
    }
    mesh.draw();
}

}  // namespace triform::render
