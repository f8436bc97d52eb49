#pragma once
// The game's two log levels. Every line also goes to the log recorder, so the headless
// runner and tests can read what was logged.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace triform::log {

void info(std::string_view message);
void error(std::string_view message);

template <typename... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}
template <typename... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

enum class Level { Info, Error };

struct Line {
    Level level;
    std::string text;
};

// Lines logged since the last drain, oldest first. Keeps at most the newest 10,000 lines.
std::vector<Line> drain_recorded();
// Every line logged since the start (or the last clear), without draining.
const std::vector<Line>& recorded();
void clear_recorded();

// Silences console output (tests and the headless runner keep stdout for their own output).
void set_console_enabled(bool enabled);

}  // namespace triform::log
