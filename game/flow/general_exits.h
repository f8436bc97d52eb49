#pragma once
// The level's ways out: restart, home, and the next level (also taken on the frame after a
// rewarded skip). Each shows "Loading..." in place of the open panel's contents while the
// scene loads; past the build's last level the next one is the menu.
#include <string>
#include <string_view>

namespace triform {

class General;

class GeneralExits {
  public:
    explicit GeneralExits(General& level) : level_(level) {}

    void restart();
    void home();
    // The stored level advanced, then scene n + 1 of the running level n.
    void next();
    // Every frame: a pending rewarded skip (the field `a`) goes on to the next level.
    void skip_if_rewarded();
    std::string active_scene_name() const;

  private:
    // "loading" under each open panel, while the next scene loads.
    void show_loading_indicators();
    void advance_and_load_next();
    // Scene n + 1 of the running level n, or "Home" when the build has no such scene.
    void load_next_level(std::string_view current);
    void load_scene(std::string_view name);

    General& level_;
};

}  // namespace triform
