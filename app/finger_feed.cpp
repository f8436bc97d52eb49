/*
 * Follows a growing text file and turns its lines into SDL finger events. push_new_events reopens
 * the file at each call, reads from read_ to the end and hands each non-empty whole line to
 * push_line, which checks it and queues one event. read_ moves past malformed lines too, so a bad
 * line is logged once.
 */
#include "app/finger_feed.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <sstream>

#include "platform/core/log.h"

namespace triform {

std::unique_ptr<FingerFeed> FingerFeed::from_environment() {
    const char* path = std::getenv("TRIFORM_FINGER_FEED");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    log::info("finger feed: touch events from {}", path);
    return std::make_unique<FingerFeed>(path);
}

void FingerFeed::push_new_events() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return;  // not written yet
    }
    in.seekg(read_);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only whole lines: the writer may be half way through the last one.
    const std::size_t end = text.rfind('\n');
    if (end == std::string::npos) {
        return;
    }
    // With "down 1 0.5 0.5", a newline and "mo" unread, end is 14 and read_ grows by 15; "mo" is
    // read again later with its rest.
    read_ += static_cast<std::streamoff>(end + 1);
    std::istringstream lines(text.substr(0, end + 1));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            push_line(line);
        }
    }
}

void FingerFeed::push_line(const std::string& line) {
    std::istringstream fields(line);
    std::string kind;
    long long finger = -1;
    float x = -1.0f;
    float y = -1.0f;
    fields >> kind >> finger >> x >> y;
    SDL_Event event{};
    if (kind == "down") {
        event.type = SDL_FINGERDOWN;
    } else if (kind == "move") {
        event.type = SDL_FINGERMOTION;
    } else if (kind == "up") {
        event.type = SDL_FINGERUP;
    }
    // A type still 0 means an unknown kind. The fail() test is needed besides the ranges, because
    // a number that cannot be parsed can leave 0, which is in range.
    if (event.type == 0 || fields.fail() || finger < 0 || !(x >= 0.0f && x <= 1.0f) ||
        !(y >= 0.0f && y <= 1.0f)) {
        log::error(
            "finger feed {}: cannot read '{}' (expected down|move|up FINGER X Y, X and Y "
            "in 0..1)",
            path_, line);
        return;
    }
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = kTouchDevice;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = event.type == SDL_FINGERUP ? 0.0f : 1.0f;
    if (SDL_PushEvent(&event) < 0) {
        log::error("finger feed: SDL refused an event: {}", SDL_GetError());
    }
}

}  // namespace triform
