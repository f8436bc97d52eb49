/*
 * Draws a radar square with a marker for each tagged object near the centre object, plus an
 * optional background and compass. The first frame fits the designed sizes to the screen. After
 * that, each late frame sets `inposition` first, because the panel test, the world-to-radar
 * mapping and the drawing all measure from it. Layout is worked out in pixels from the top left
 * and flipped to bottom-left coordinates for the overlay and the panel test.
 */
#include "game/enemies/radar_system.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/enemies/radar_marker.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace triform {

void RadarSystem::reflect(TypeBuilder<RadarSystem>& t) {
    t.field("inposition", &RadarSystem::inposition)
        .field("Size", &RadarSystem::Size)
        .field("Distance", &RadarSystem::Distance)
        .field("Navtexture", &RadarSystem::Navtexture)
        .field("EnemyTag", &RadarSystem::EnemyTag)
        .field("NavCompass", &RadarSystem::NavCompass)
        .field("NavBG", &RadarSystem::NavBG)
        .field("PositionOffset", &RadarSystem::PositionOffset)
        .field("PositionAlignment", &RadarSystem::PositionAlignment)
        .field("Scale", &RadarSystem::Scale)
        .field("ScaleIndicator", &RadarSystem::ScaleIndicator)
        .field("MapRotation", &RadarSystem::MapRotation)
        .field("Player", &RadarSystem::Player)
        .field("Show", &RadarSystem::Show)
        .field("ColorMult", &RadarSystem::ColorMult)
        .field("markersShown", &RadarSystem::markersShown)
        .check(&RadarSystem::check);
}

namespace {

// Without an input service the size is zero, which the first frame treats as having no screen.
glm::ivec2 screen_of(const Engine& engine) {
    const Input* input = engine.service<Input>();
    return input != nullptr ? input->screen_size() : glm::ivec2(0);
}

// The heading: the turn about the vertical axis, degrees.
float heading_degrees(const SceneObject& object) {
    return euler_degrees_from_quat(object.rotation()).y;
}

}  // namespace

void RadarSystem::check(std::vector<std::string>& problems) const {
    if (Navtexture.size() != EnemyTag.size()) {
        problems.push_back("Navtexture: " + std::to_string(Navtexture.size()) +
                           " pictures for the " + std::to_string(EnemyTag.size()) +
                           " tags of EnemyTag; each tag needs its picture at the same index");
    }
}

// Falls back to the radar's own object when `Player` resolves to nothing.
SceneObject* RadarSystem::centre() const {
    if (SceneObject* player = Player.get()) {
        return player;
    }
    return &object();
}

// Maps world x to the right and world z upwards, `Scale` being world units per pixel. With Size
// 200 and Scale 2, `half` is 200 units, so the player lands 100 pixels in, at the square's centre,
// and an object 20 units further along x lands 10 pixels to the right of it.
glm::vec2 RadarSystem::radar_position(const glm::vec3& world) const {
    const SceneObject* player = centre();
    if (player == nullptr) {
        return {0.0f, 0.0f};
    }
    const glm::vec3 q = player->position();
    const float half = Size * Scale * 0.5f;
    return {inposition.x + ((world.x - q.x) + half) / Scale,
            inposition.y + (half - (world.z - q.z)) / Scale};
}

void RadarSystem::on_first_frame() {
    const glm::vec2 screen(screen_of(engine()));
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;  // no screen: the sizes stay as designed
    }
    // Size and Scale change by inverse factors, so the world area covered stays the same: at twice
    // the reference width, Size 200 and Scale 1 become 400 and 0.5, still 200 units across.
    Size = Size * screen.x / kReferenceWidth;
    Scale = Scale * kReferenceWidth / screen.x;
    PositionOffset = {PositionOffset.x * screen.x / kReferenceWidth,
                      PositionOffset.y * screen.y / kReferenceHeight};
}

void RadarSystem::place(glm::ivec2 screen) {
    const float w = static_cast<float>(screen.x);
    const float h = static_cast<float>(screen.y);
    // Integer division drops the odd pixel: a width of 1281 gives 640.
    const float half_width = static_cast<float>(screen.x / 2);
    glm::vec2 corner;
    switch (PositionAlignment) {
        case Alignment::None:
        case Alignment::LeftTop:
            corner = {0.0f, 0.0f};
            break;
        case Alignment::RightTop:
            corner = {w - Size, 0.0f};
            break;
        case Alignment::LeftBot:
            corner = {0.0f, h - Size};
            break;
        case Alignment::RightBot:
            corner = {w - Size, h - Size};
            break;
        case Alignment::MiddleTop:
            corner = {half_width - Size / 2.0f, Size};
            break;
        case Alignment::MiddleBot:
            corner = {half_width - Size / 2.0f, h - Size};
            break;
        default:
            return;  // a value outside the list keeps the last place
    }
    inposition = corner + PositionOffset;
}

void RadarSystem::on_late_frame() {
    // Reset before the visibility test, so a hidden radar reports zero markers.
    markersShown = 0;
    // `radar_position` divides by Scale, so zero or a negative value is replaced before anything
    // is drawn.
    if (Scale <= 0.0f) {
        Scale = 1.0f;
    }
    const glm::ivec2 screen = screen_of(engine());
    place(screen);
    if (Show && !under_a_panel(screen)) {
        draw(screen);
    }
}

bool RadarSystem::under_a_panel(glm::ivec2 screen) const {
    // A panel's dim layer (or the shop's shade) over the radar's square hides it, as it hides
    // the sticks: the overlay would otherwise draw on top of every panel.
    const UiSystem* ui = scene().system<UiSystem>();
    const float h = static_cast<float>(screen.y);
    // The square's bottom edge is measured from the screen's bottom: on a screen 1000 high, a
    // 200-pixel square 20 below the top starts at 780.
    const PixelRect square{{inposition.x, h - inposition.y - Size}, glm::vec2(Size)};
    return ui != nullptr && ui->covered_by_canvas(square, current_screen(engine()));
}

void RadarSystem::draw(glm::ivec2 screen) {
    const float h = static_cast<float>(screen.y);
    // Top-left pixels to the overlay's bottom-left ones.
    auto rect_at = [h](glm::vec2 top_left, glm::vec2 size) {
        return PixelRect{{top_left.x, h - top_left.y - size.y}, size};
    };
    auto centred = [&](glm::vec2 middle, glm::vec2 size) {
        return rect_at(middle - size * 0.5f, size);
    };
    const glm::vec2 square_centre = inposition + glm::vec2(Size * 0.5f);
    // The square's centre in overlay coordinates; markers and compass turn about this shared
    // point.
    const glm::vec2 pivot(square_centre.x, h - square_centre.y);

    if (!NavBG.empty()) {
        Overlay::draw_picture(scene(), rect_at(inposition, glm::vec2(Size)), NavBG.picture,
                              {1.0f, 1.0f, 1.0f, 1.0f});
    }
    const SceneObject* player = centre();
    // The overlay turns counter-clockwise; a heading turns clockwise seen from above.
    const float heading = heading_degrees(object());
    const float map_turn = MapRotation ? heading : 0.0f;
    // Stops at the shorter list, so a tag without a picture at its index is skipped instead of
    // read past the end.
    const std::size_t kinds = std::min(EnemyTag.size(), Navtexture.size());
    // Drawing repeats every frame, so the flag limits this message to one per radar.
    if (Navtexture.size() != EnemyTag.size() && !reported_) {
        log::error(
            "RadarSystem on '{}': {} pictures in Navtexture for {} tags in EnemyTag; "
            "tags without a picture are not shown",
            object().path(), Navtexture.size(), EnemyTag.size());
        reported_ = true;
    }
    std::vector<SceneObject*>& tagged = tagged_;
    for (std::size_t i = 0; i < kinds && player != nullptr; ++i) {
        if (Navtexture[i].empty()) {
            continue;
        }
        tagged.clear();
        scene().find_all_with_tag(EnemyTag[i], tagged);
        for (SceneObject* other : tagged) {
            const RadarPicture& marker = RadarMarker::of(*other, Navtexture[i]);
            const glm::vec3 p = other->position();
            // The range is in world units and grows with Scale, so zooming out also reaches
            // further.
            if (glm::distance(p, player->position()) > Distance * Scale) {
                continue;
            }
            const glm::vec2 m = radar_position(p);
            const float half_picture = static_cast<float>(static_cast<int>(marker.size.x) / 2);
            // Keeps the marker inside the circle that fits the square: with Size 200 and a picture
            // 32 wide, its middle must be less than 84 pixels from the centre. The test uses the
            // picture's full width, before the shrinking below.
            if (!(glm::distance(m, square_centre) + half_picture < Size / 2.0f)) {
                continue;
            }
            // Zooming out shrinks markers, but zooming in doesn't enlarge them: Scale 2 halves a
            // 32-pixel picture to 16, Scale 0.5 leaves it at 32, each then multiplied by
            // `ScaleIndicator`.
            const float s = std::max(Scale, 1.0f);
            const glm::vec2 size = marker.size / s * ScaleIndicator;
            Overlay::draw_picture(scene(), centred(m, size), marker.picture, ColorMult, map_turn,
                                  pivot);
            ++markersShown;
        }
    }
    if (!NavCompass.empty()) {
        // Upright while the map turns; turning with the heading while the map stays.
        const float compass_turn = map_turn - heading;
        // Width and height follow the screen separately, so the compass stretches when the aspect
        // ratio differs from the reference.
        const glm::vec2 size(NavCompass.size.x * static_cast<float>(screen.x) / kReferenceWidth,
                             NavCompass.size.y * h / kReferenceHeight);
        Overlay::draw_picture(scene(), centred(square_centre, size), NavCompass.picture, ColorMult,
                              compass_turn, pivot);
    }
}

}  // namespace triform
