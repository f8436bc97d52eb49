#pragma once
// Draws the user interface's draw list with the overlay painter: pictures from the content
// folder through the texture cache, solid fills, partial fills and text.
#include <filesystem>
#include <set>

#include "platform/render/renderer.h"
#include "platform/ui/ui_draw_list.h"

namespace triform::render {

// The overlay quad for a UI quad whose picture is already resolved to `texture` (null for a
// solid colour). Horizontal and vertical fills crop the quad and its picture; radial fills
// turn the pie so it starts at the fill origin.
OverlayQuad overlay_quad_for(const UiQuad& quad, const Texture* texture);

class UiPainter {
  public:
    UiPainter(Renderer& renderer, std::filesystem::path content_dir)
        : renderer_(renderer), content_dir_(std::move(content_dir)) {}

    // Draws over the whole target of `screen` pixels, in list order.
    void paint(const UiDrawList& list, glm::ivec2 screen);

  private:
    const Texture* texture_for(const std::string& picture);
    void paint_text(const UiText& text);

    Renderer& renderer_;
    std::filesystem::path content_dir_;
    std::set<std::string> refused_;  // pictures outside the content folder, logged once
};

}  // namespace triform::render
