#pragma once
// A fading ribbon of a moving object's recent positions. Time is whatever clock the caller
// runs (game time), passed in, so trails pause and replay with the game.
#include <glm/glm.hpp>

#include <deque>
#include <vector>

#include "platform/render/ribbon.h"

namespace triform::render {

class Trail {
  public:
    // Points live `lifetime` seconds. The newest point is the trail's head and follows the
    // object; it is left behind as a new point only once `min_spacing` from the one before.
    explicit Trail(float lifetime = 0.5f, float min_spacing = 0.05f);

    void add(const glm::vec3& position, double time);
    // Drops points older than the lifetime.
    void prune(double now);
    void clear() { points_.clear(); }
    std::size_t size() const { return points_.size(); }

    // Ribbon points newest first: alpha fades from the colour's alpha to zero with age and
    // the width tapers to `tail_width_fraction` of `width` at the oldest end.
    std::vector<RibbonPoint> ribbon_points(double now, float width, const glm::vec4& color,
                                           float tail_width_fraction = 0.0f) const;

  private:
    struct Sample {
        glm::vec3 position;
        double time;
    };
    float lifetime_;
    float min_spacing_;
    std::deque<Sample> points_;  // oldest at the front
};

}  // namespace triform::render
