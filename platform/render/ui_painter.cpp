#include "platform/render/ui_painter.h"

#include <algorithm>

#include "platform/core/content_path.h"
#include "platform/core/log.h"

namespace triform::render {
namespace {

glm::vec4 to_vec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

TextAlign to_align(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return TextAlign::Center;
        case TextAlignment::Right:
            return TextAlign::Right;
        case TextAlignment::Left:
            break;
    }
    return TextAlign::Left;
}

}  // namespace

OverlayQuad overlay_quad_for(const UiQuad& quad, const Texture* texture) {
    OverlayQuad out;
    out.position = quad.rect.min;
    out.size = quad.rect.size;
    out.color = to_vec4(quad.color);
    out.texture = texture;
    out.rotation_degrees = quad.rotation_degrees;
    out.pivot = quad.pivot;
    const float fill = std::clamp(quad.fill_amount, 0.0f, 1.0f);
    if (fill >= 1.0f) {
        return out;
    }
    switch (quad.fill_method) {
        case FillMethod::Horizontal:
            out.size.x *= fill;
            if (quad.fill_origin == 1) {  // from the right edge
                out.position.x += quad.rect.size.x * (1.0f - fill);
                out.uv_rect.x = 1.0f - fill;
            } else {
                out.uv_rect.z = fill;
            }
            break;
        case FillMethod::Vertical:
            out.size.y *= fill;
            if (quad.fill_origin == 1) {  // from the top edge; v runs down the picture
                out.position.y += quad.rect.size.y * (1.0f - fill);
                out.uv_rect.w = fill;
            } else {
                out.uv_rect.y = 1.0f - fill;
            }
            break;
        case FillMethod::Radial360: {
            // The painter's pie starts at 12 o'clock; turn the quad so it starts at the
            // origin (0 bottom, 1 right, 2 top, 3 left). Counter-clockwise pies are drawn
            // clockwise: the painter has no mirrored fill.
            static constexpr float kTurn[] = {180.0f, -90.0f, 0.0f, 90.0f};
            out.rotation_degrees += kTurn[std::clamp(quad.fill_origin, 0, 3)];
            out.fill = FillMode::Radial;
            out.fill_amount = fill;
            break;
        }
    }
    return out;
}

const Texture* UiPainter::texture_for(const std::string& picture) {
    if (picture.empty()) {
        return nullptr;
    }
    std::filesystem::path file;
    std::string error;
    if (!resolve_content_path(content_dir_, picture, file, error)) {
        if (refused_.insert(picture).second) {
            log::error("picture '{}': {}", picture, error);
        }
        return nullptr;
    }
    return &renderer_.textures.get(file.string());
}

void UiPainter::paint_text(const UiText& text) {
    if (!renderer_.font || text.text.empty()) {
        return;
    }
    const FontAtlas& atlas = renderer_.font->atlas();
    const float size = text.pixel_size;
    // The line sits centred in its rect: the baseline goes where ascent and descent balance.
    const float baseline = text.rect.center().y - (atlas.ascent(size) - atlas.descent(size)) * 0.5f;
    float x = text.rect.min.x;
    if (text.alignment == TextAlignment::Center) {
        x = text.rect.center().x;
    } else if (text.alignment == TextAlignment::Right) {
        x = text.rect.max().x;
    }
    const glm::vec4 color = to_vec4(text.color);
    const TextAlign align = to_align(text.alignment);
    renderer_.draw_text(text.text, {x, baseline}, size, color, align);
    if (text.bold) {
        // No bold face ships with the game: a second pass one pixel over thickens the strokes.
        renderer_.draw_text(text.text, {x + 1.0f, baseline}, size, color, align);
    }
}

void UiPainter::paint(const UiDrawList& list, glm::ivec2 screen) {
    renderer_.overlay.begin(screen);
    for (const UiDrawCommand& command : list) {
        if (command.kind == UiDrawKind::Text) {
            paint_text(command.text);
            continue;
        }
        const UiQuad& quad = command.quad;
        if (quad.fill_amount <= 0.0f) {
            continue;
        }
        renderer_.overlay.draw_quad(overlay_quad_for(quad, texture_for(quad.picture)));
    }
}

}  // namespace triform::render
