/*
 * Forwards scene changes and quitting to the engine, and hands web addresses to the launcher after
 * checking their form.
 */
#include "platform/app/app_services.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

void AppServices::load_scene(std::string_view name) {
    engine_.load_scene(name);
}
std::string AppServices::active_scene_name() const {
    return engine_.active_scene_name();
}
void AppServices::quit() {
    engine_.request_quit();
}

bool AppServices::is_web_address(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') {
        return false;
    }
    for (char c : rest) {
        // Without the cast, bytes above 0x7f could be negative where char is signed and be refused
        // as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') {
            return false;
        }
    }
    return true;
}

bool AppServices::open_url(std::string_view url) {
    if (!is_web_address(url)) {
        log::error("Refused to open '{}': only http and https addresses are opened", url);
        return false;
    }
    // Reports success, so callers behave the same with no launcher set.
    if (!launcher_) {
        log::info("Open URL: {}", url);
        return true;
    }
    const bool opened = launcher_(std::string(url));
    if (!opened) {
        log::error("Could not open {}", url);
    }
    return opened;
}

}  // namespace triform
