#pragma once
// The window's recordings. Two kinds, both runner scripts that `triform sim --script` replays
// and checks hash by hash:
//   - a recording asked for (`--record FILE` from the first scene on, or F9 to start and stop:
//     starting restarts the running scene, since a replay begins where a scene begins);
//   - the bug report, written on F10, when an error line is logged and when the game crashes.
//     A replay can begin only where a scene begins, so the game keeps its input from the
//     earliest scene start within the last minute, or, when the running scene started before
//     that, from that scene's start, with the hash checks of the last minute only.
#include <atomic>
#include <deque>
#include <filesystem>
#include <string>

#include "platform/runner/input_recording.h"

namespace triform {

class GameApp;

class WindowRecorder {
  public:
    static constexpr double kBugReportSeconds = 60.0;
    static constexpr long kHashEvery = 30;  // frames between a recording's hash checks

    // Hooks into the game's scene starts, input and error lines. `record_to` empty: nothing
    // recorded until F9.
    WindowRecorder(GameApp& game, std::filesystem::path record_to, RecordingIdentity identity,
                   long hash_every);
    ~WindowRecorder();
    WindowRecorder(const WindowRecorder&) = delete;
    WindowRecorder& operator=(const WindowRecorder&) = delete;

    // The first scene is built (before the first frame).
    void scene_ready();
    // After every frame the engine stepped.
    void frame_stepped();
    // F9: starts a recording (restarting the scene) or ends one and writes it.
    void toggle_recording();
    // F10 (and a crash, and an error line): writes the bug report; returns where, empty if it
    // could not.
    std::filesystem::path write_bug_report();
    // Writes a recording asked for that is still running (the window closes).
    void finish();

  private:
    struct Segment {
        double began_at;  // the session's unscaled time at its scene start
        InputRecording recording;
    };
    void on_scene_starting(const std::string& scene);
    void on_event(const InputEvent& event);
    void on_error_line();
    // Segments no bug report needs go; the oldest kept forgets checks older than a minute.
    void trim_recent();
    bool write(const nlohmann::json& script, const std::filesystem::path& path);

    GameApp& game_;
    std::filesystem::path record_to_;
    RecordingIdentity identity_;
    long hash_every_;
    bool recording_wanted_ = false;  // begins at the next scene start
    int listener_ = 0;
    InputRecording recording_;
    std::deque<Segment> recent_;              // bug-report segments, one per scene start
    std::string content_hash_;                // taken at the first write
    std::atomic<bool> error_logged_ = false;  // an error line since the last frame (any thread)
    bool writing_ = false;                    // lines logged while writing write no report
    double last_error_report_ = -1.0e9;
};

// A file name in the working folder that is not taken yet: triform-<what>-<date-time>.<ext>.
std::filesystem::path fresh_file_name(const std::string& what, const std::string& extension);

}  // namespace triform
