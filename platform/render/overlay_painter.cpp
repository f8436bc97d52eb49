/*
 * Turns quads and lines of text into triangles in screen pixels and draws them at once, one draw
 * call per quad or text line, so later calls cover earlier ones. begin has to come first in a
 * frame, because it sets the viewport and the size the vertex shader divides by. draw_quad and
 * draw_text both build their vertices in scratch_ and pass them to submit, which sets the GL
 * state, uploads to the one shared buffer and draws.
 */
#include "platform/render/overlay_painter.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/gl_functions.h"
#include "platform/render/texture.h"

namespace triform::render {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen_size;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fills are cut by v_local, the place within the quad, so they turn with it and don't depend on
// the texture rectangle. For the pie, atan gives -half to +half a turn, and the left side is moved
// up by a full turn: 9 o'clock comes out as -90 degrees, becomes 270, and is dropped while the
// amount is below 0.75.
constexpr const char* kFragment = R"(
in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_fill_mode;
uniform float u_fill_amount;
out vec4 frag_color;
const float kTurn = 6.28318530718;
void main() {
    if (u_fill_mode == 1 && v_local.x > u_fill_amount) {
        discard;
    }
    if (u_fill_mode == 2) {
        vec2 from_centre = v_local - vec2(0.5);
        float angle = atan(from_centre.x, from_centre.y);  // 0 at the top, growing clockwise
        if (angle < 0.0) {
            angle += kTurn;
        }
        if (angle > u_fill_amount * kTurn) {
            discard;
        }
    }
    frag_color = texture(u_texture, v_uv) * v_color;
}
)";

// These numbers must match the u_fill_mode tests in the fragment shader; 0 matches neither test
// and draws the whole quad.
int fill_mode_index(FillMode fill) {
    switch (fill) {
        case FillMode::Horizontal:
            return 1;
        case FillMode::Radial:
            return 2;
        case FillMode::None:
            break;
    }
    return 0;
}

}  // namespace

OverlayPainter::OverlayPainter(const Texture& white)
    : white_(white), program_("overlay", kVertex, kFragment) {
    gl::GenVertexArrays(1, &vertex_array_);
    gl::GenBuffers(1, &vertex_buffer_);
    gl::BindVertexArray(vertex_array_);
    // VertexAttribPointer records the buffer bound at the time of the call, so this bind has to
    // come before the attributes are set up.
    gl::BindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    auto attribute = [](GLuint slot, GLint components, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 2, offsetof(Vertex, local));
    attribute(3, 4, offsetof(Vertex, color));
    gl::BindVertexArray(0);
}

OverlayPainter::~OverlayPainter() {
    gl::DeleteVertexArrays(1, &vertex_array_);
    gl::DeleteBuffers(1, &vertex_buffer_);
}

void OverlayPainter::begin(glm::ivec2 screen_size) {
    // At least one pixel each way, so a zero-sized target doesn't make the vertex shader divide by
    // zero.
    screen_size_ = glm::max(screen_size, glm::ivec2(1));
    gl::Viewport(0, 0, screen_size_.x, screen_size_.y);
}

void OverlayPainter::draw_quad(const OverlayQuad& quad) {
    float amount = std::clamp(quad.fill_amount, 0.0f, 1.0f);
    // An empty bar or pie has nothing to show, but without a fill mode the amount is ignored and
    // the quad is drawn even at 0.
    if (quad.fill != FillMode::None && amount <= 0.0f) {
        return;
    }
    glm::vec2 pivot = quad.position + quad.pivot * quad.size;
    float angle = glm::radians(quad.rotation_degrees);
    float c = std::cos(angle);
    float s = std::sin(angle);
    auto corner = [&](glm::vec2 local) {
        // Rotates the corner about the pivot. A 40 by 20 quad at (100, 50) with the middle as
        // pivot turns about (120, 60); at 90 degrees its bottom-left offset (-20, -10) becomes
        // (10, -20), which lands on (130, 40).
        glm::vec2 offset = quad.position + local * quad.size - pivot;
        return pivot + glm::vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
    };
    // v runs down the picture while local y runs up the screen, so the bottom edge takes v1 and
    // the top edge v0.
    auto uv = [&](glm::vec2 local) {
        return glm::vec2(glm::mix(quad.uv_rect.x, quad.uv_rect.z, local.x),
                         glm::mix(quad.uv_rect.w, quad.uv_rect.y, local.y));
    };
    scratch_.clear();
    for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 0),
                            glm::vec2(1, 1), glm::vec2(0, 1)}) {
        scratch_.push_back({corner(local), uv(local), local, quad.color});
    }
    submit(scratch_, quad.texture != nullptr ? *quad.texture : white_, quad.fill, amount);
}

void OverlayPainter::draw_text(const Font& font, std::string_view text, glm::vec2 anchor,
                               float pixel_size, const glm::vec4& color, TextAlign align) {
    scratch_.clear();
    for (const GlyphQuad& glyph : font.atlas().layout(text, anchor, pixel_size, align)) {
        glm::vec2 low = glyph.low;
        glm::vec2 high = glyph.high;
        glm::vec2 uv_top_left = glyph.uv_low_top;
        glm::vec2 uv_bottom_right = glyph.uv_high_bottom;
        Vertex bottom_left{low, {uv_top_left.x, uv_bottom_right.y}, {0, 0}, color};
        Vertex bottom_right{{high.x, low.y}, uv_bottom_right, {1, 0}, color};
        Vertex top_right{high, {uv_bottom_right.x, uv_top_left.y}, {1, 1}, color};
        Vertex top_left{{low.x, high.y}, uv_top_left, {0, 1}, color};
        // Two triangles per glyph, all gathered into one list so that a line of text costs a
        // single draw.
        scratch_.insert(scratch_.end(),
                        {bottom_left, bottom_right, top_right, bottom_left, top_right, top_left});
    }
    if (!scratch_.empty()) {
        submit(scratch_, font.texture(), FillMode::None, 1.0f);
    }
}

void OverlayPainter::submit(const std::vector<Vertex>& vertices, const Texture& texture,
                            FillMode fill, float fill_amount) {
    if (!program_.use()) {
        return;
    }
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Expects colours that aren't premultiplied: the source is scaled by its own alpha here.
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.set("u_screen_size", glm::vec2(screen_size_));
    program_.set("u_texture", 0);
    program_.set("u_fill_mode", fill_mode_index(fill));
    program_.set("u_fill_amount", fill_amount);
    texture.bind(0);
    gl::BindVertexArray(vertex_array_);
    // The array buffer binding is not part of the vertex array's state, so the upload below needs
    // it bound again.
    gl::BindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    std::size_t bytes = vertices.size() * sizeof(Vertex);
    // Grows to twice the need, and never below 4096 bytes, so that small changes in text length
    // don't reallocate. A quad's 6 vertices of 10 floats take 240 bytes and get the minimum; 24000
    // bytes of text get 48000.
    if (bytes > buffer_capacity_) {
        buffer_capacity_ = std::max<std::size_t>(bytes * 2, 4096);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer_capacity_), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    gl::BindVertexArray(0);
    // Depth writes go back on because clearing the depth buffer obeys this mask too. Depth test,
    // culling and blending stay as set above.
    gl::DepthMask(GL_TRUE);
}

}  // namespace triform::render
