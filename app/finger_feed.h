#pragma once
// A test hook for the window's touch handling where no touch screen exists (a virtual X
// display has none): with TRIFORM_FINGER_FEED naming a file, each frame the window reads the
// lines appended to it since the last frame and pushes them into SDL's own event queue as
// touchscreen finger events, so they reach the window's event loop like a real screen's.
// A line is `down|move|up FINGER X Y`: a finger number and a position in 0..1 from the
// window's top-left, as SDL reports fingers. Malformed lines are logged and skipped.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace triform {

class FingerFeed {
  public:
    // The feed named by TRIFORM_FINGER_FEED, or null when it is unset.
    static std::unique_ptr<FingerFeed> from_environment();
    explicit FingerFeed(std::string path) : path_(std::move(path)) {}

    // Pushes the events of every whole line appended since the last call.
    void push_new_events();

    // The touch device the fed fingers come from (no real device has it).
    static constexpr std::int64_t kTouchDevice = 0x7e57;

  private:
    void push_line(const std::string& line);

    std::string path_;
    std::streamoff read_ = 0;  // bytes of whole lines already pushed
};

}  // namespace triform
