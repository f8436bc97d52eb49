#pragma once
// A TrueType font baked into a glyph atlas (printable ASCII), with text measuring and layout
// in screen pixels. Other characters draw as '?'. The atlas is white with coverage in alpha,
// so text is drawn like any tinted picture.
#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace triform::render {

class Texture;

// The game's UI font that ships with the build.
std::filesystem::path default_font_path();

enum class TextAlign { Left, Center, Right };

// One glyph's rectangle on screen (pixels, bottom-left origin) and in the atlas
// (uv, v = 0 at the atlas's top row).
struct GlyphQuad {
    glm::vec2 low;             // bottom-left corner
    glm::vec2 high;            // top-right corner
    glm::vec2 uv_low_top;      // uv of the top-left corner
    glm::vec2 uv_high_bottom;  // uv of the bottom-right corner
};

class FontAtlas {
  public:
    // Bakes the font at `bake_pixel_height`; returns nullptr and logs an error naming the path
    // when the file is missing or not a usable font.
    static std::unique_ptr<FontAtlas> load(const std::filesystem::path& path,
                                           float bake_pixel_height = 48.0f);
    ~FontAtlas();

    const Image& atlas() const { return atlas_; }
    // Horizontal advance of the text drawn at `pixel_size` (a line's height in pixels).
    float measure(std::string_view text, float pixel_size) const;
    // Distance from the baseline up to the tallest glyphs and down to the lowest, at a size.
    float ascent(float pixel_size) const { return ascent_ * pixel_size; }
    float descent(float pixel_size) const { return descent_ * pixel_size; }
    // Quads for one line of text whose baseline passes through `anchor`; the alignment picks
    // whether `anchor` is the line's left end, centre or right end.
    std::vector<GlyphQuad> layout(std::string_view text, glm::vec2 anchor, float pixel_size,
                                  TextAlign align = TextAlign::Left) const;

  private:
    FontAtlas() = default;
    struct Baked;
    std::unique_ptr<Baked> baked_;
    Image atlas_;
    float bake_height_ = 0.0f;
    float ascent_ = 0.0f;   // per pixel of size
    float descent_ = 0.0f;  // per pixel of size, positive
};

// A baked font with its atlas on the GPU.
class Font {
  public:
    static std::unique_ptr<Font> load(const std::filesystem::path& path,
                                      float bake_pixel_height = 48.0f);
    ~Font();
    const FontAtlas& atlas() const { return *atlas_; }
    const Texture& texture() const { return *texture_; }
    float measure(std::string_view text, float pixel_size) const {
        return atlas_->measure(text, pixel_size);
    }

  private:
    Font() = default;
    std::unique_ptr<FontAtlas> atlas_;
    std::unique_ptr<Texture> texture_;
};

}  // namespace triform::render
