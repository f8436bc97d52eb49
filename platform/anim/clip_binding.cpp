/*
 * Resolves a clip's tracks to scene objects once, then writes sampled poses to them. bind and
 * apply pair targets with tracks by index, so apply needs the clip that was bound, with its tracks
 * and keys unchanged.
 */
#include "platform/anim/clip_binding.h"

#include "platform/core/log.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene_object.h"

namespace triform {

void ClipBinding::bind(const AnimationClip& clip, const SceneObject& root, std::string_view owner) {
    // Starts from empty targets, so rebinding keeps nothing from an earlier clip and a skipped
    // track still holds its index.
    targets_.assign(clip.tracks.size(), Target{});
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const Track& track = clip.tracks[i];
        Target& target = targets_[i];
        const SceneObject* object = track.path.empty() ? &root : root.find_child(track.path);
        if (object == nullptr) {
            log::error("{}: clip '{}' track {}: no child object '{}' below '{}'", owner, clip.name,
                       i, track.path, root.path());
            continue;
        }
        target.object = ObjectRef(object);
        if (track.property == TrackProperty::Rotation) {
            // Converting the keys here spares apply the Euler conversion each frame; entry k
            // belongs to key k.
            target.rotations.reserve(track.keys.size());
            for (const Keyframe& key : track.keys) {
                target.rotations.push_back(quat_from_euler_degrees(key.value));
            }
        }
    }
    // Set even when paths were missing, so a player that checks bound() does not repeat the lookup
    // and its errors.
    bound_ = true;
}

void ClipBinding::apply(const AnimationClip& clip, float time) const {
    if (!bound_ || targets_.size() != clip.tracks.size()) {
        return;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        // Empty for a path that was not found; the other tracks still play.
        SceneObject* object = targets_[i].object.get();
        if (object == nullptr) {
            continue;
        }
        const Track& track = clip.tracks[i];
        switch (track.property) {
            case TrackProperty::Position:
                object->set_local_position(sample_vector(track.keys, time));
                break;
            case TrackProperty::Rotation:
                object->set_local_rotation(
                    sample_rotation(track.keys, targets_[i].rotations, time));
                break;
            case TrackProperty::Scale:
                object->set_local_scale(sample_vector(track.keys, time));
                break;
        }
    }
}

}  // namespace triform
