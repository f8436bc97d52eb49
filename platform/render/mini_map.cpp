/*
 * Lays out a square panel in a screen corner and projects world positions onto it, turned so that
 * the followed target's heading points up. on_late_frame stops early when the canvas is hidden;
 * otherwise it takes one UiScreen and hands it to panel_rect, scale and marker_position, so panel
 * and markers agree on position and size within the frame. The panel is submitted first, then the
 * enemies, then the target.
 */
#include "platform/render/mini_map.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui_layout.h"

namespace triform {

void MiniMap::reflect(TypeBuilder<MiniMap>& t) {
    t.field("targets", &MiniMap::targets)
        .field("formIndex", &MiniMap::form_index)
        .field("range", &MiniMap::range)
        .field("corner", &MiniMap::corner)
        .field("size", &MiniMap::size)
        .field("margin", &MiniMap::margin)
        .field("markerSize", &MiniMap::marker_size)
        .field("round", &MiniMap::round)
        .field("enemyTag", &MiniMap::enemy_tag)
        .field("panelColor", &MiniMap::panel_color)
        .field("targetColor", &MiniMap::target_color)
        .field("enemyColor", &MiniMap::enemy_color)
        .field("panelPictureRound", &MiniMap::panel_picture_round)
        .field("panelPictureSquare", &MiniMap::panel_picture_square)
        .field("targetPicture", &MiniMap::target_picture)
        .field("markerPicture", &MiniMap::marker_picture);
}

SceneObject* MiniMap::followed() const {
    if (form_index < 0 || form_index >= static_cast<int>(targets.size())) {
        return nullptr;
    }
    return targets[static_cast<std::size_t>(form_index)].get();
}

Canvas* MiniMap::canvas() const {
    return object().get_component_in_children<Canvas>(true);
}

// A minimap without a canvas counts as shown, just as scale() then falls back to 1.
bool MiniMap::shown() const {
    const Canvas* own = canvas();
    return own == nullptr || canvas_visible(*own);
}

float MiniMap::scale(const UiScreen& screen) const {
    const Canvas* own = canvas();
    return own != nullptr ? own->scale_for(screen) : 1.0f;
}

// Pixel y grows upwards here, so the top corners are measured from safe.max().y. With size 200,
// margin 16 and scale 1.5 the side is 300 and the gap 24; in a 1920 by 1080 safe area starting at
// 0, the top right panel has its min at (1596, 756).
PixelRect MiniMap::panel_rect(const UiScreen& screen) const {
    const float s = scale(screen);
    const float side = size * s;
    const float gap = margin * s;
    const bool left = corner == ScreenCorner::TopLeft || corner == ScreenCorner::BottomLeft;
    const bool top = corner == ScreenCorner::TopLeft || corner == ScreenCorner::TopRight;
    PixelRect rect;
    rect.size = glm::vec2(side);
    const PixelRect safe = screen.safe();  // clear of notches and rounded corners
    rect.min.x = left ? safe.min.x + gap : safe.max().x - gap - side;
    rect.min.y = top ? safe.max().y - gap - side : safe.min.y + gap;
    return rect;
}

bool MiniMap::marker_position(const glm::vec3& world, const UiScreen& screen,
                              glm::vec2& out) const {
    const SceneObject* target = followed();
    if (target == nullptr || range <= 0.0f) {
        return false;
    }
    // Flat map: the target's forward (on the ground) points up the panel, its right to the right.
    glm::vec3 forward = target->forward();
    forward.y = 0.0f;
    // Normalising a vector of almost no length would give unusable numbers, hence the fixed
    // direction.
    if (glm::length(forward) < 1e-4f) {
        forward = glm::vec3(0.0f, 0.0f, 1.0f);  // looking straight down: keep north up
    }
    forward = glm::normalize(forward);
    // A quarter turn on the ground: forward +z gives right +x. Both axes are level, so a height
    // difference between target and enemy has no effect on the marker.
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    const glm::vec3 offset = world - target->position();
    const glm::vec2 local(glm::dot(offset, right), glm::dot(offset, forward));
    const bool inside = round ? glm::length(local) <= range
                              : std::abs(local.x) <= range && std::abs(local.y) <= range;
    if (!inside) {
        return false;
    }
    const PixelRect panel = panel_rect(screen);
    // Half a marker is kept free at the rim, so one at full range still fits inside. With panel
    // 200, marker 14 and scale 1, 93 pixels are usable; an enemy 15 units ahead at range 30 lands
    // 46.5 pixels above the centre.
    const float usable = panel.size.x * 0.5f - marker_size * scale(screen) * 0.5f;
    out = panel.center() + local / range * usable;
    return true;
}

void MiniMap::on_late_frame() {
    if (!shown()) {
        return;
    }
    const UiScreen screen = current_screen(engine());
    const PixelRect panel = panel_rect(screen);
    Overlay::draw_picture(scene(), panel, round ? panel_picture_round : panel_picture_square,
                          panel_color);
    const float marker = marker_size * scale(screen);
    auto marker_rect = [&](glm::vec2 centre, float side) {
        return PixelRect{centre - glm::vec2(side * 0.5f), glm::vec2(side)};
    };
    std::vector<SceneObject*>& enemies = enemies_;
    enemies.clear();
    scene().find_all_with_tag(enemy_tag, enemies);
    for (const SceneObject* enemy : enemies) {
        glm::vec2 at;
        if (marker_position(enemy->position(), screen, at)) {
            Overlay::draw_picture(scene(), marker_rect(at, marker), marker_picture, enemy_color);
        }
    }
    if (followed() != nullptr) {
        // The target's picture needs no rotation, because the map turns around it.
        Overlay::draw_picture(scene(), marker_rect(panel.center(), marker * 1.4f), target_picture,
                              target_color);
    }
}

}  // namespace triform
