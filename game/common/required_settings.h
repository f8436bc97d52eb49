#pragma once
// Scene settings a behaviour cannot work without, for its `triform check`: each one left
// unset is named as "<field>: required, not set".
#include <string>
#include <string_view>
#include <vector>

namespace triform {

inline void require_setting(std::vector<std::string>& problems, std::string_view field,
                            bool is_set) {
    if (!is_set) {
        problems.push_back(std::string(field) + ": required, not set");
    }
}

}  // namespace triform
