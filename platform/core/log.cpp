/*
 * Appends log lines to one list kept for the whole process and, while the console is on, prints
 * them to stderr as well. The index `drained` splits that list into lines already handed out and
 * new ones, so code that shortens the list has to move it too. An error line is stored first and
 * then announced to the listener, which can therefore find it in the list.
 */
#include "platform/core/log.h"

#include <functional>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/core/log_listener.h"

namespace triform::log {
namespace {

constexpr std::size_t kMaxRecorded = 10000;

struct Recorder {
    std::vector<Line> all;
    std::size_t drained = 0;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;
    std::function<void()> error_listener;

    Recorder() {
        logger = std::make_shared<spdlog::logger>(
            "triform", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        logger->set_pattern("[%l] %v");
    }

    void add(Level level, std::string_view text) {
        if (all.size() >= kMaxRecorded) {
            // Half goes at once, so the costly shift of the vector is rare. With 10,000 lines
            // stored and `drained` at 7,000 it becomes 2,000; at 3,000 it becomes 0, and the 2,000
            // undrained lines among those dropped are lost.
            std::size_t drop = all.size() / 2;
            all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(drop));
            drained = drained > drop ? drained - drop : 0;
        }
        all.push_back({level, std::string(text)});
        if (!console) {
            return;
        }
        if (level == Level::Info) {
            // The text is passed as an argument, so braces in it are not read as format fields.
            logger->info("{}", text);
        } else {
            logger->error("{}", text);
        }
    }
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

}  // namespace

void info(std::string_view message) {
    recorder().add(Level::Info, message);
}
void error(std::string_view message) {
    recorder().add(Level::Error, message);
    if (recorder().error_listener) {
        recorder().error_listener();
    }
}

void set_error_listener(std::function<void()> listener) {
    recorder().error_listener = std::move(listener);
}

std::vector<Line> drain_recorded() {
    Recorder& r = recorder();
    std::vector<Line> out(r.all.begin() + static_cast<std::ptrdiff_t>(r.drained), r.all.end());
    r.drained = r.all.size();
    return out;
}

const std::vector<Line>& recorded() {
    return recorder().all;
}

void clear_recorded() {
    // Both are reset together: an old `drained` would put the next drain's start past the end of
    // the list.
    recorder().all.clear();
    recorder().drained = 0;
}

void set_console_enabled(bool enabled) {
    recorder().console = enabled;
}

}  // namespace triform::log
