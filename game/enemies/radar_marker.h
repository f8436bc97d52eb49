#pragma once
// An object's own marker on the radar: the radar draws this picture for the object in place
// of its tag's, so enemies of one tag (every enemy is tagged "enemy" for the level's count)
// can still show apart, an enemy submarine as a diamond beside the robots' dots.
#include <string>
#include <vector>

#include "game/enemies/radar_picture.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class RadarMarker : public Behaviour {
  public:
    static void reflect(TypeBuilder<RadarMarker>& t);

    RadarPicture picture;

    // The picture an object shows on the radar: its enabled marker's, else `tag_picture`.
    static const RadarPicture& of(const SceneObject& object, const RadarPicture& tag_picture);

    void check(std::vector<std::string>& problems) const;
};

}  // namespace triform
