// Runner queries on animation: what a clip player plays and where a state animator is.
//   {"clip": "path"}   {"playing": clip name or null, "time": s, "normalized_time": n}
//   {"state": "path"}  {"state": name or null, "normalized_time": n, "time_in_state": s}
// The normalised time is the clip's seconds over its length (1.5: halfway through the second
// loop).
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"

namespace triform {
namespace {

using nlohmann::json;

template <typename T>
T* player_at(RunnerArgs& a, const char* key, const char* type_name) {
    SceneObject* object = a.object(key);
    if (object == nullptr) {
        return nullptr;
    }
    T* player = object->get_component<T>();
    if (player == nullptr) {
        a.fail("object '" + object->path() + "' has no " + type_name);
    }
    return player;
}

json name_or_null(const std::string& name) {
    return name.empty() ? json() : json(name);
}

}  // namespace

void add_anim_commands(RunnerTable& table) {
    table.add_query("clip", [](RunnerArgs& a, json& value) {
        const Animation* clips = player_at<Animation>(a, "clip", "Animation");
        if (clips == nullptr) {
            return false;
        }
        const std::string playing = clips->playing_clip();
        value = {{"playing", name_or_null(playing)},
                 {"time", playing.empty() ? 0.0f : clips->time(playing)},
                 {"normalized_time", clips->normalized_time()}};
        return true;
    });
    table.add_query("state", [](RunnerArgs& a, json& value) {
        const Animator* states = player_at<Animator>(a, "state", "Animator");
        if (states == nullptr) {
            return false;
        }
        value = {{"state", name_or_null(states->current_state())},
                 {"normalized_time", states->normalized_time()},
                 {"time_in_state", states->time_in_state()}};
        return true;
    });
}

}  // namespace triform
