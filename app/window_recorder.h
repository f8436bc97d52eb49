#pragma once
// The window's recordings. Two kinds, both runner scripts that `triform sim --script` replays
// and checks hash by hash:
//   - a recording asked for (`--record FILE` from the first scene on, or F9 to start and stop:
//     starting restarts the running scene, since a replay begins where a scene begins);
//   - the bug report: the game always keeps its recent input in memory, from the latest scene
//     start that lies at least a minute back, and writes it on F10 or when the game crashes.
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

    // Hooks into the game's scene starts and input. `record_to` empty: nothing recorded until F9.
    WindowRecorder(GameApp& game, std::filesystem::path record_to, RecordingIdentity identity,
                   long hash_every);
    ~WindowRecorder();
    WindowRecorder(const WindowRecorder&) = delete;
    WindowRecorder& operator=(const WindowRecorder&) = delete;

    // After every frame the engine stepped.
    void frame_stepped();
    // F9: starts a recording (restarting the scene) or ends one and writes it.
    void toggle_recording();
    // F10 (and a crash): writes the bug report; returns where, empty if it could not.
    std::filesystem::path write_bug_report();
    // Writes a recording asked for that is still running (the window closes).
    void finish();

  private:
    void on_scene_starting(const std::string& scene);
    void on_event(const InputEvent& event);
    bool write(const InputRecording& recording, const std::filesystem::path& path) const;

    GameApp& game_;
    std::filesystem::path record_to_;
    RecordingIdentity identity_;
    long hash_every_;
    bool recording_wanted_ = false;  // begins at the next scene start
    int listener_ = 0;
    InputRecording recording_;
    std::deque<InputRecording> recent_;  // bug-report segments, one per scene start
};

// A file name in the working folder that is not taken yet: triform-<what>-<date-time>.<ext>.
std::filesystem::path fresh_file_name(const std::string& what, const std::string& extension);

}  // namespace triform
