#pragma once
// A radar in a screen corner: the followed target sits at the centre facing up, and
// enemies within range show as markers around it. It draws through the UI overlay every
// frame, so it needs no GL and shows in headless screenshots. When its canvas (a Canvas on
// its object or a child, such as "MiniMapCanvas2D") is disabled or inactive, nothing is
// drawn; the canvas also scales the panel with the screen.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"
#include "platform/ui/pixel_rect.h"
#include "platform/ui/ui_screen.h"

namespace triform {

class Canvas;

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

template <>
struct EnumNames<ScreenCorner> {
    static constexpr std::pair<ScreenCorner, const char*> values[] = {
        {ScreenCorner::TopLeft, "TopLeft"},
        {ScreenCorner::TopRight, "TopRight"},
        {ScreenCorner::BottomLeft, "BottomLeft"},
        {ScreenCorner::BottomRight, "BottomRight"},
    };
};

class MiniMap : public Behaviour {
  public:
    static void reflect(TypeBuilder<MiniMap>& t);

    // One target per player form; formIndex picks the one followed (the form switcher
    // sets it). An index out of range or a destroyed target draws the panel alone.
    std::vector<ObjectRef> targets;
    int form_index = 0;
    // World distance from the centre to the panel's edge.
    float range = 30.0f;
    ScreenCorner corner = ScreenCorner::TopRight;
    float size = 200.0f;   // panel width and height, canvas reference pixels
    float margin = 16.0f;  // from the screen edges, reference pixels
    float marker_size = 14.0f;
    bool round = true;
    std::string enemy_tag = "enemy";
    Color panel_color{0.05f, 0.08f, 0.12f, 0.7f};
    Color target_color{0.3f, 0.9f, 1.0f, 1.0f};
    Color enemy_color{1.0f, 0.25f, 0.2f, 1.0f};
    std::string panel_picture_round = "ui/circle.png";
    std::string panel_picture_square = "ui/white.png";
    std::string target_picture = "ui/arrow.png";
    std::string marker_picture = "ui/circle.png";

    void on_late_frame() override;

    // The followed target, or null.
    SceneObject* followed() const;
    // Whether the minimap would draw now (its canvas, if any, is shown).
    bool shown() const;
    // The panel on a screen of `screen` pixels.
    PixelRect panel_rect(const UiScreen& screen) const;
    // Where a world point lands on the panel, or false when it is out of range.
    bool marker_position(const glm::vec3& world, const UiScreen& screen, glm::vec2& out) const;

  private:
    Canvas* canvas() const;
    float scale(const UiScreen& screen) const;

    std::vector<SceneObject*> enemies_;  // this frame's markers, kept to reuse the memory
};

}  // namespace triform
