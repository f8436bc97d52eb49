#pragma once
// A clip tied to the objects its tracks move. Paths are looked up once, when the clip first
// plays; a missing path is logged then and its track skipped. Applying a pose allocates
// nothing, so players can run every frame.
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/object_ref.h"

namespace triform {

class ClipBinding {
  public:
    bool bound() const { return bound_; }
    // Finds each track's object below `root`; `owner` names the player in error lines.
    void bind(const AnimationClip& clip, const SceneObject& root, std::string_view owner);
    void reset() { bound_ = false; }
    // Writes the clip's pose at `time` (clip seconds) to the bound objects' local transforms.
    void apply(const AnimationClip& clip, float time) const;

  private:
    struct Target {
        ObjectRef object;                  // none: path missing, track skipped
        std::vector<glm::quat> rotations;  // rotation tracks: the keys as quaternions
    };
    std::vector<Target> targets_;  // one per track
    bool bound_ = false;
};

}  // namespace triform
