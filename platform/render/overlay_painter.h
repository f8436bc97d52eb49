#pragma once
// 2D drawing over the 3D view in screen pixels, origin at the bottom-left corner: solid or
// textured quads with a tint, rotation about a pivot, fill amounts for bars and cool-downs,
// and text.
#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/shader.h"

namespace triform::render {

class Texture;

enum class FillMode {
    None,
    Horizontal,  // filled from the left edge to fill_amount of the width
    Radial,      // a pie filled clockwise from 12 o'clock through fill_amount of a turn
};

struct OverlayQuad {
    glm::vec2 position{0.0f};  // bottom-left corner before rotation, pixels
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};             // tint; multiplies the texture
    const Texture* texture = nullptr;  // null draws a solid colour
    glm::vec4 uv_rect{0, 0, 1, 1};     // (u0, v0, u1, v1); v0 is the picture's top
    float rotation_degrees = 0.0f;     // counter-clockwise, about the pivot
    glm::vec2 pivot{0.5f};             // fraction of the size, from the bottom-left
    FillMode fill = FillMode::None;
    float fill_amount = 1.0f;  // 0..1
};

class OverlayPainter {
  public:
    explicit OverlayPainter(const Texture& white);
    ~OverlayPainter();
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;
    bool ready() const { return program_.valid(); }

    // Starts overlay drawing on a target of `screen_size` pixels (full viewport, no depth).
    void begin(glm::ivec2 screen_size);
    glm::ivec2 screen_size() const { return screen_size_; }

    void draw_quad(const OverlayQuad& quad);
    // One line of text with its baseline through `anchor` (see FontAtlas::layout).
    void draw_text(const Font& font, std::string_view text, glm::vec2 anchor, float pixel_size,
                   const glm::vec4& color, TextAlign align = TextAlign::Left);

  private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec2 local;  // 0..1 across the quad, for fills
        glm::vec4 color;
    };
    void submit(const std::vector<Vertex>& vertices, const Texture& texture, FillMode fill,
                float fill_amount);

    const Texture& white_;
    ShaderProgram program_;
    glm::ivec2 screen_size_{1, 1};
    unsigned vertex_array_ = 0;
    unsigned vertex_buffer_ = 0;
    std::size_t buffer_capacity_ = 0;
    std::vector<Vertex> scratch_;
};

}  // namespace triform::render
