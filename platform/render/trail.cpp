#include "platform/render/trail.h"

#include <algorithm>

namespace triform::render {

Trail::Trail(float lifetime, float min_spacing)
    : lifetime_(std::max(lifetime, 1e-3f)), min_spacing_(std::max(min_spacing, 0.0f)) {}

void Trail::add(const glm::vec3& position, double time) {
    // The head follows the object until it is min_spacing past the point before it; only
    // then is it left behind, so the points behind the head are evenly spread.
    if (points_.size() >= 2 && glm::length(points_[points_.size() - 2].position -
                                           points_.back().position) < min_spacing_) {
        points_.back() = {position, time};
        return;
    }
    points_.push_back({position, time});
}

void Trail::prune(double now) {
    while (!points_.empty() && now - points_.front().time > lifetime_) {
        points_.pop_front();
    }
}

std::vector<RibbonPoint> Trail::ribbon_points(double now, float width, const glm::vec4& color,
                                              float tail_width_fraction) const {
    std::vector<RibbonPoint> out;
    out.reserve(points_.size());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        float age = static_cast<float>(now - it->time) / lifetime_;
        float life = std::clamp(1.0f - age, 0.0f, 1.0f);
        float point_width = width * (tail_width_fraction + (1.0f - tail_width_fraction) * life);
        out.push_back({it->position, point_width, glm::vec4(glm::vec3(color), color.a * life)});
    }
    return out;
}

}  // namespace triform::render
