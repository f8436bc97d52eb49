#pragma once
// What the walk-through script (tests/data/sim/walkthrough.json) must show at each of its
// labelled queries, whether the headless runner or the window played it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace triform {

// The JSON lines a run printed.
std::vector<nlohmann::json> json_lines(const std::string& text);

// Checks every step: the menu to level 1, the shop, the death and revival, the level won.
void expect_walkthrough(const std::vector<nlohmann::json>& lines);

}  // namespace triform
