/*
 * Keeps actions and queries by name in two separate maps, so one name can serve both, as
 * time_scale does. The handler pointers it hands out stay valid because runner_table builds its
 * table once and returns it const.
 */
#include "platform/runner/runner_table.h"

namespace triform {

void RunnerTable::add_action(std::string name, Action action) {
    // Assignment through operator[] means a later registration under the same name replaces the
    // earlier one.
    actions_[std::move(name)] = std::move(action);
}

void RunnerTable::add_query(std::string name, Query query) {
    queries_[std::move(name)] = std::move(query);
}

const RunnerTable::Action* RunnerTable::action(std::string_view name) const {
    const auto found = actions_.find(name);
    return found != actions_.end() ? &found->second : nullptr;
}

const RunnerTable::Query* RunnerTable::query(std::string_view name) const {
    const auto found = queries_.find(name);
    return found != queries_.end() ? &found->second : nullptr;
}

const RunnerTable& runner_table() {
    static const RunnerTable table = [] {
        RunnerTable t;
        add_input_commands(t);
        add_scene_commands(t);
        add_store_commands(t);
        add_ui_commands(t);
        add_physics_commands(t);
        add_nav_commands(t);
        add_ads_commands(t);
        add_anim_commands(t);
        add_audio_commands(t);
        return t;
    }();
    return table;
}

}  // namespace triform
