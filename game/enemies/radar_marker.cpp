/*
 * Chooses between an object's own radar picture and the one for its tag.
 */
#include "game/enemies/radar_marker.h"

#include "platform/core/scene_object.h"

namespace triform {

void RadarMarker::reflect(TypeBuilder<RadarMarker>& t) {
    t.field("picture", &RadarMarker::picture).check(&RadarMarker::check);
}

// A disabled marker or one without a picture counts as no marker. The result refers to one of the
// two existing pictures, so `tag_picture` must outlive its use.
const RadarPicture& RadarMarker::of(const SceneObject& object, const RadarPicture& tag_picture) {
    const RadarMarker* marker = object.get_component<RadarMarker>();
    return marker != nullptr && marker->enabled() && !marker->picture.empty() ? marker->picture
                                                                              : tag_picture;
}

void RadarMarker::check(std::vector<std::string>& problems) const {
    if (picture.empty()) {
        problems.push_back("picture: not set; the object would show its tag's marker");
    }
}

}  // namespace triform
