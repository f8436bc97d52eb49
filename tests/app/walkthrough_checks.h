#pragma once
// What the walk-through script (tests/data/sim/walkthrough.json) must show at each of its
// labelled queries, whether the headless runner or the window played it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace triform {

// The query and error lines of a run's output; save_lines: its lines for explicit saves.
std::vector<nlohmann::json> json_lines(const std::string& text);
std::vector<nlohmann::json> save_lines(const std::string& text);
// The {"frame", "hash", "t"} lines --hash-every printed.
std::vector<nlohmann::json> hash_lines(const std::string& text);

// Checks every step: the menu to level 1, the shop, the death and revival, the level won.
void expect_walkthrough(const std::vector<nlohmann::json>& lines);

}  // namespace triform
