/*
 * Fills a camera's viewport with a solid colour, a vertical gradient or a sky dome. Both skies are
 * one oversized triangle whose corners come from gl_VertexID, drawn with an empty vertex array.
 * clear_solid and draw_sky clear through a shared helper, whereas draw_sky_behind clears nothing
 * and depends on the depth the world has already written. Blending, culling and depth test
 * settings are not put back, so later drawing must set its own.
 */
#include "platform/render/background.h"

#include "platform/render/gl_functions.h"

namespace triform::render {
namespace {

// One triangle covering the viewport, made from the vertex index (no buffers needed).
constexpr const char* kVertex = R"(
out float v_height;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_height = corner.y;  // 0 at the bottom edge, 1 at the top edge
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The corners (0,0), (2,0) and (0,2) land at -1 and 3 in clip space, so the visible part of the
// triangle has heights from 0 to 1.
constexpr const char* kFragment = R"(
in float v_height;
uniform vec4 u_top;
uniform vec4 u_horizon;
out vec4 frag_color;
void main() {
    frag_color = mix(u_horizon, u_top, clamp(v_height, 0.0, 1.0));
}
)";

// The dome: each pixel's view ray, coloured by its height. Points on the far plane are linear
// across the screen, so the corners' rays are worked out once and interpolated.
constexpr const char* kDomeVertex = R"(
uniform mat4 u_inverse_view_projection;
uniform vec3 u_eye;
out vec3 v_ray;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_projection * vec4(ndc, 1.0, 1.0);
    v_ray = far_point.xyz / far_point.w - u_eye;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The square root makes the sky leave the horizon colour quickly: a ray height of 0.25 is already
// half way to u_top. Below the horizon the ground colour is reached at a height of -0.25. For a
// cosine c between ray and sun, the wide glow is c^16 and the core c^128; together they can pass
// 1, hence the final min.
constexpr const char* kDomeFragment = R"(
in vec3 v_ray;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_to_sun;
uniform vec3 u_sun_color;
out vec4 frag_color;
void main() {
    vec3 ray = normalize(v_ray);
    vec3 colour;
    if (ray.y >= 0.0) {
        colour = mix(u_horizon, u_top, sqrt(ray.y));
    } else {
        colour = mix(u_horizon, u_ground, clamp(-ray.y * 4.0, 0.0, 1.0));
    }
    // A glow round the sun and a bright core (powers by repeated squaring).
    float p2 = max(dot(ray, u_to_sun), 0.0);
    p2 *= p2;
    float p4 = p2 * p2;
    float p16 = p4 * p4;
    p16 *= p16;
    float p64 = p16 * p16;
    p64 *= p64;
    colour += u_sun_color * (p64 * p64 * 0.8 + p16 * 0.25);
    frag_color = vec4(min(colour, vec3(1.0)), 1.0);
}
)";

void clear_depth_and_colour_in(const PixelRect& viewport, const glm::vec4* color) {
    gl::Viewport(viewport.origin.x, viewport.origin.y, viewport.size.x, viewport.size.y);
    // glClear ignores the viewport but obeys the scissor box, which is what keeps the clear inside
    // this rectangle.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(viewport.origin.x, viewport.origin.y, viewport.size.x, viewport.size.y);
    // glClear also obeys the write masks, so a mask left off by earlier drawing would keep old
    // depth or colour in place.
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield mask = GL_DEPTH_BUFFER_BIT;
    if (color != nullptr) {
        gl::ClearColor(color->r, color->g, color->b, color->a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    gl::Clear(mask);
    gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace

BackgroundPainter::BackgroundPainter()
    : program_("sky gradient", kVertex, kFragment),
      dome_program_("sky dome", kDomeVertex, kDomeFragment) {
    // A core profile context refuses to draw without a bound vertex array, even when the shader
    // reads no attributes.
    gl::GenVertexArrays(1, &empty_vertex_array_);
}

BackgroundPainter::~BackgroundPainter() {
    gl::DeleteVertexArrays(1, &empty_vertex_array_);
}

void BackgroundPainter::clear_solid(const PixelRect& viewport, const glm::vec4& color) const {
    clear_depth_and_colour_in(viewport, &color);
}

void BackgroundPainter::draw_sky(const PixelRect& viewport, const SkyGradient& sky) const {
    // Depth alone is enough here, because the triangle overwrites the colour of the whole
    // viewport.
    clear_depth_and_colour_in(viewport, nullptr);
    if (!program_.use()) {
        clear_depth_and_colour_in(viewport, &sky.horizon);
        return;
    }
    // With the depth test off GL writes no depth either, so the world drawn afterwards meets the
    // cleared values.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    program_.set("u_top", sky.top);
    program_.set("u_horizon", sky.horizon);
    gl::BindVertexArray(empty_vertex_array_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
}

void BackgroundPainter::draw_sky_behind(const CameraView& view, const SkyDome& sky) const {
    gl::Viewport(view.viewport.origin.x, view.viewport.origin.y, view.viewport.size.x,
                 view.viewport.size.y);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_DEPTH_TEST);
    // The triangle lies exactly at depth 1, so it needs "less or equal" to pass where the buffer
    // still holds 1; nearer pixels of the world reject it.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    if (!dome_program_.use()) {
        // Depth writes go back on here too, or a failed shader would leave them off for later
        // drawing.
        gl::DepthMask(GL_TRUE);
        return;
    }
    dome_program_.set("u_inverse_view_projection", glm::inverse(view.view_projection));
    dome_program_.set("u_eye", view.position);
    dome_program_.set("u_top", sky.top);
    dome_program_.set("u_horizon", sky.horizon);
    dome_program_.set("u_ground", sky.ground);
    // Flipped to point at the sun, and of unit length so that the shader's dot product is a
    // cosine. sun_direction must not be zero, which cannot be normalised.
    dome_program_.set("u_to_sun", -glm::normalize(sky.sun_direction));
    dome_program_.set("u_sun_color", sky.sun_color);
    gl::BindVertexArray(empty_vertex_array_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
}

}  // namespace triform::render
