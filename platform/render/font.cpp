/*
 * Bakes a TrueType file into one white picture with glyph coverage in alpha, then measures and
 * lays out single lines of text from the metrics kept beside it. Measuring and layout pass text
 * through the same byte filter, so they agree on what is drawn, and both scale from the baked
 * height to the requested size. Font pairs that atlas with a texture made from the same picture.
 */
#include "platform/render/font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace triform::render {
namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;  // ' ' .. '~'
constexpr glm::ivec2 kAtlasSize{1024, 512};

// Printable ASCII stays as it is; control bytes are skipped; each UTF-8 sequence becomes '?'.
template <typename Visit>
void for_each_glyph(std::string_view text, Visit&& visit) {
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be dropped as
        // control bytes.
        auto byte = static_cast<unsigned char>(c);
        // "é" arrives as 0xC3 0xA9: the lead byte yields one '?', and 0xA9 lands here.
        if (byte >= 0x80 && byte < 0xC0) {
            continue;  // continuation byte of a sequence already shown
        }
        if (byte < kFirstChar || byte == 127) {
            continue;
        }
        // Visited codes stay within 32..126, so code - kFirstChar is a valid index, 0..94, into
        // the baked glyphs.
        visit(byte < 0x80 ? static_cast<int>(byte) : static_cast<int>('?'));
    }
}

}  // namespace

std::filesystem::path default_font_path() {
    return TRIFORM_FONT_PATH;
}

struct FontAtlas::Baked {
    stbtt_bakedchar chars[kCharCount];
};

// Defaulted here because unique_ptr needs the complete Baked type to delete it.
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& path,
                                           float bake_pixel_height) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log::error("render: cannot open font '{}'", path.string());
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // stb is told no buffer length, so an empty or tiny file has to be turned away before its
    // header is read.
    if (bytes.size() < 12 || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0 ||
        stbtt_InitFont(&info, bytes.data(), 0) == 0) {
        log::error("render: '{}' is not a TrueType font", path.string());
        return nullptr;
    }
    std::unique_ptr<FontAtlas> font(new FontAtlas());
    font->baked_ = std::make_unique<Baked>();
    font->bake_height_ = bake_pixel_height;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize.x) * kAtlasSize.y);
    int rows_used =
        stbtt_BakeFontBitmap(bytes.data(), 0, bake_pixel_height, coverage.data(), kAtlasSize.x,
                             kAtlasSize.y, kFirstChar, kCharCount, font->baked_->chars);
    // stb returns the first unused row when every glyph fits, and zero or a negative number when
    // some did not.
    if (rows_used <= 0) {
        log::error("render: font '{}' does not fit its atlas at {} px", path.string(),
                   bake_pixel_height);
        return nullptr;
    }
    int ascent = 0;
    int descent = 0;
    int line_gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &line_gap);
    // A scale for a height of 1 makes both values fractions of the size: ascent 1600 and descent
    // -400 become 0.8 and 0.2.
    float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = -static_cast<float>(descent) * scale;

    font->atlas_.size = kAtlasSize;
    font->atlas_.rgba.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        std::uint8_t* pixel = &font->atlas_.rgba[i * 4];
        pixel[0] = pixel[1] = pixel[2] = 255;
        pixel[3] = coverage[i];
    }
    return font;
}

float FontAtlas::measure(std::string_view text, float pixel_size) const {
    float advance = 0.0f;
    for_each_glyph(text, [&](int code) { advance += baked_->chars[code - kFirstChar].xadvance; });
    // Advances are in baked pixels: 100 of them baked at 48 give 50 at size 24.
    return advance * pixel_size / bake_height_;
}

std::vector<GlyphQuad> FontAtlas::layout(std::string_view text, glm::vec2 anchor, float pixel_size,
                                         TextAlign align) const {
    float width = measure(text, pixel_size);
    float start = anchor.x;
    if (align == TextAlign::Center) {
        start -= width * 0.5f;
    } else if (align == TextAlign::Right) {
        start -= width;
    }
    float scale = pixel_size / bake_height_;
    std::vector<GlyphQuad> quads;
    float pen_x = 0.0f;  // in baked pixels; stb's quads have y growing downwards
    float pen_y = 0.0f;
    for_each_glyph(text, [&](int code) {
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(baked_->chars, kAtlasSize.x, kAtlasSize.y, code - kFirstChar, &pen_x,
                           &pen_y, &q, 1);
        // stb has already moved pen_x by now, so a space still leaves its gap.
        if (q.x1 <= q.x0 || q.y1 <= q.y0) {
            return;  // blank glyph (space)
        }
        GlyphQuad quad;
        // Flips y around the baseline: with y0 = -30, y1 = 5, scale 0.5 and anchor.y = 100, the
        // quad runs from 97.5 up to 115.
        quad.low = {start + q.x0 * scale, anchor.y - q.y1 * scale};
        quad.high = {start + q.x1 * scale, anchor.y - q.y0 * scale};
        quad.uv_low_top = {q.s0, q.t0};
        quad.uv_high_bottom = {q.s1, q.t1};
        quads.push_back(quad);
    });
    return quads;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::filesystem::path& path, float bake_pixel_height) {
    std::unique_ptr<FontAtlas> atlas = FontAtlas::load(path, bake_pixel_height);
    if (!atlas) {
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // Must come before the move below, which leaves the local pointer null.
    font->texture_ = Texture::from_image(atlas->atlas());
    font->atlas_ = std::move(atlas);
    return font;
}

}  // namespace triform::render
