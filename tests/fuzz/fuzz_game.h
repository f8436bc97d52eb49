#pragma once
// The headless game every fuzz target runs against: the build's content and every type
// registered, made once per process (libFuzzer calls a target millions of times).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/game_app.h"
#include "platform/core/log.h"

namespace triform::fuzz {

inline GameApp& game() {
    static GameApp* instance = [] {
        log::set_console_enabled(false);
        GameOptions options;
        options.content_dir = TRIFORM_CONTENT_DIR;
        options.fresh_store = true;
        options.headless = true;
        auto* app = new GameApp(options);  // lives as long as the process
        std::vector<std::string> errors;
        if (!app->init(errors)) {
            __builtin_trap();  // the shipped content must open
        }
        return app;
    }();
    return *instance;
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Where targets write their files: memory when the system offers it (saves sync to disk).
inline std::filesystem::path scratch_folder() {
    std::error_code ignored;
    return std::filesystem::is_directory("/dev/shm", ignored)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

// The log keeps up to 10,000 lines; a long run must not grow it, nor print it.
inline void forget_log() {
    log::clear_recorded();
}

}  // namespace triform::fuzz
