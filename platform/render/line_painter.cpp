/*
 * Turns lines and trails into camera-facing triangles on the CPU and draws them blended over the
 * scene. Polylines and trails are first converted to ribbon points, then both go through
 * draw_ribbon, which rebuilds the vertices for the current camera position and streams them into
 * one buffer reused from call to call. The constructor and the draws need a current GL context.
 */
#include "platform/render/line_painter.h"

#include <cstddef>
#include <vector>

#include "platform/render/gl_functions.h"

namespace triform::render {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_projection;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec4 v_color;
out vec4 frag_color;
void main() {
    frag_color = v_color;
}
)";

}  // namespace

LinePainter::LinePainter() : program_("line", kVertex, kFragment) {
    gl::GenVertexArrays(1, &vertex_array_);
    gl::GenBuffers(1, &vertex_buffer_);
    gl::BindVertexArray(vertex_array_);
    // The buffer must be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at that moment.
    gl::BindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                            reinterpret_cast<const void*>(offsetof(RibbonVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                            reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));
    gl::BindVertexArray(0);
}

LinePainter::~LinePainter() {
    gl::DeleteVertexArrays(1, &vertex_array_);
    gl::DeleteBuffers(1, &vertex_buffer_);
}

void LinePainter::draw_polyline(std::span<const glm::vec3> points, float width,
                                const glm::vec4& color, const CameraView& camera) {
    std::vector<RibbonPoint> ribbon;
    ribbon.reserve(points.size());
    for (const glm::vec3& point : points) {
        ribbon.push_back({point, width, color});
    }
    draw_ribbon(ribbon, camera);
}

void LinePainter::draw_trail(const Trail& trail, double now, float width, const glm::vec4& color,
                             const CameraView& camera) {
    draw_ribbon(trail.ribbon_points(now, width, color), camera);
}

void LinePainter::draw_ribbon(std::span<const RibbonPoint> points, const CameraView& camera) {
    std::vector<RibbonVertex> vertices = build_ribbon(points, camera.position);
    // An empty ribbon leaves here before the program is bound or any GL state changes.
    if (vertices.empty() || !program_.use()) {
        return;
    }
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);  // translucent: must not hide what is drawn after it
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.set("u_view_projection", camera.view_projection);
    gl::BindVertexArray(vertex_array_);
    // The vertex array does not restore this binding, and the uploads below write to whatever
    // buffer is bound here.
    gl::BindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    std::size_t bytes = vertices.size() * sizeof(RibbonVertex);
    // Growing to twice the need saves reallocating for slightly longer ribbons: 1000 bytes against
    // a capacity of 800 allocates 2000, and a later 1500 fits. The old contents are dropped, which
    // is fine as each draw rewrites its vertices.
    if (bytes > buffer_capacity_) {
        buffer_capacity_ = bytes * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer_capacity_), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    gl::BindVertexArray(0);
    // Depth writes go back on because a depth clear also obeys this mask. Blending stays on and
    // culling stays off, so the next painter must set its own.
    gl::DepthMask(GL_TRUE);
}

}  // namespace triform::render
