#pragma once
// Programmer mistakes (broken preconditions) go through a replaceable hook: the game logs
// and carries on with a safe value, tests turn the hook into a failure.
#include <functional>
#include <string_view>

namespace triform {

using CheckHook = std::function<void(std::string_view expression, std::string_view file, int line)>;

// Replaces the hook; returns the previous one. The default hook logs an error.
CheckHook set_check_hook(CheckHook hook);
// The game's hook: logs "check failed: <expression> (<file>:<line>)" as an error.
CheckHook logging_check_hook();
void check_failed(std::string_view expression, std::string_view file, int line);

}  // namespace triform

// Evaluates to the condition, so callers can fail softly: `if (!TRIFORM_CHECK(x)) return;`.
#define TRIFORM_CHECK(condition) \
    ((condition) ? true : (::triform::check_failed(#condition, __FILE__, __LINE__), false))
