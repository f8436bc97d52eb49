#pragma once
// The one table of runner script actions ({"do": name, ...}) and queries ({name: ..., ...}
// inside a query action's "get"), the built-in ones and those of each module alike. Every
// handler reads its fields through RunnerArgs, so each is checked the same way.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace triform {

class RunnerArgs;

class RunnerTable {
  public:
    // Returns false after recording the problem in the args.
    using Action = std::function<bool(RunnerArgs& args)>;
    using Query = std::function<bool(RunnerArgs& args, nlohmann::json& value)>;

    void add_action(std::string name, Action action);
    void add_query(std::string name, Query query);

    const Action* action(std::string_view name) const;
    const Query* query(std::string_view name) const;

  private:
    std::map<std::string, Action, std::less<>> actions_;
    std::map<std::string, Query, std::less<>> queries_;
};

// Every action and query the runner knows, built once.
const RunnerTable& runner_table();

// Each part of the table, in the file of its concern.
void add_input_commands(RunnerTable& table);    // touch, mouse, key
void add_scene_commands(RunnerTable& table);    // call, set, place, load_scene, time; state
void add_store_commands(RunnerTable& table);    // store, save_store, store_int, store_text
void add_ui_commands(RunnerTable& table);       // click, tap, fill, text, button_rect, ...
void add_physics_commands(RunnerTable& table);  // contacts
void add_nav_commands(RunnerTable& table);      // agent
void add_ads_commands(RunnerTable& table);      // ads_outcome, ads_press, ads, ...
void add_anim_commands(RunnerTable& table);     // clip, state
void add_audio_commands(RunnerTable& table);    // sounds

}  // namespace triform
