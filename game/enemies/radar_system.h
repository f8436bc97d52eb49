#pragma once
// A square radar in the overlay: a top-down view centred on the player, with a background,
// one marker per tagged object within range and a compass in the middle. With MapRotation
// the background's markers turn with the radar object's heading and the compass stays
// upright; without it the compass turns. Sizes are for a 960 x 640 screen and are scaled
// to the real one once, on the first frame. Screen positions here are pixels from the
// top-left corner, y down, as the placement table reads; drawing turns them into the
// overlay's bottom-left pixels.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "game/enemies/alignment.h"
#include "game/enemies/radar_picture.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class RadarSystem : public Behaviour {
  public:
    static void reflect(TypeBuilder<RadarSystem>& t);

    static constexpr float kReferenceWidth = 960.0f;
    static constexpr float kReferenceHeight = 640.0f;

    // Top-left corner of the square, pixels from the top-left; recomputed every frame.
    glm::vec2 inposition{0.0f};
    // Side of the square, pixels (reference width until the first frame).
    float Size = 400.0f;
    // World range shown, before Scale.
    float Distance = 100.0f;
    // Marker picture per entry of EnemyTag (same index).
    std::vector<RadarPicture> Navtexture;
    std::vector<std::string> EnemyTag;
    RadarPicture NavCompass;
    RadarPicture NavBG;
    // Offset from the aligned corner, reference pixels until the first frame.
    glm::vec2 PositionOffset{0.0f};
    Alignment PositionAlignment = Alignment::None;
    // World units per radar pixel.
    float Scale = 1.0f;
    float ScaleIndicator = 1.0f;
    bool MapRotation = false;
    // The radar's centre; its own object when unset.
    ObjectRef Player;
    bool Show = true;
    Color ColorMult{1.0f, 1.0f, 1.0f, 1.0f};
    // Markers drawn in the last frame (read by tests and the runner).
    int markersShown = 0;

    // Where a world position shows (top-left pixels); (0, 0) without a player.
    glm::vec2 radar_position(const glm::vec3& world) const;

    void on_first_frame() override;
    void on_late_frame() override;
    void check(std::vector<std::string>& problems) const;

  private:
    SceneObject* centre() const;
    void place(glm::ivec2 screen);
    bool under_a_panel(glm::ivec2 screen) const;
    void draw(glm::ivec2 screen);

    bool reported_ = false;
    std::vector<SceneObject*> tagged_;  // this frame's markers of one kind, memory reused
};

}  // namespace triform
