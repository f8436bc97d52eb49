/*
 * Captures the game's input as replayable scripts and writes them out on request, after a logged
 * error or in a crash. Scene starts, input events and stepped frames are fed to two places at
 * once: recording_, which runs only when asked for, and the recent_ segments, which supply the bug
 * reports. The constructor hooks one object to the engine, the input, the log and the crash
 * signals, and the destructor unhooks it. Both kinds of output end in write, which adds the
 * content hash and tells whether the file was written.
 */
#include "app/window_recorder.h"

#include <signal.h>

#include <array>
#include <ctime>
#include <fstream>

#include "app/build_identity.h"
#include "app/game_app.h"
#include "platform/core/log.h"
#include "platform/core/log_listener.h"

namespace triform {
namespace {

// Held globally because a signal handler is given no object pointer; null when there is no
// recorder to write from.
WindowRecorder* g_crash_recorder = nullptr;
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
std::array<struct sigaction, kCrashSignals.size()> g_previous{};

void restore_crash_handlers() {
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
        sigaction(kCrashSignals[i], &g_previous[i], nullptr);
    }
}

// A crash writes the bug report (best effort: the process is already broken), then goes on
// as it would have: the handlers from before (the sanitizers', or the default) take it.
extern "C" void write_report_and_die(int signal_number) {
    // The earlier handlers go back first, so a fault of another kind during the write reaches them
    // instead of entering this function again.
    restore_crash_handlers();
    if (WindowRecorder* recorder = g_crash_recorder) {
        g_crash_recorder = nullptr;
        const std::filesystem::path path = recorder->write_bug_report();
        if (!path.empty()) {
            log::error("the game crashed (signal {}); its last input is in {}", signal_number,
                       path.string());
        }
    }
    // The signal stays blocked while its own handler runs, so this raise is left pending and
    // reaches the restored handler once this function returns.
    raise(signal_number);
}

}  // namespace

std::filesystem::path fresh_file_name(const std::string& what, const std::string& extension) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string stem = "triform-" + what + "-" + stamp;
    std::filesystem::path path = stem + extension;
    // Two files named within one second share a stem, so the second ends in -2 and the third in
    // -3. The name is not reserved: the file appears when the caller writes it.
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = stem + "-" + std::to_string(n) + extension;
    }
    return std::filesystem::absolute(path);
}

// recording_wanted_ is set from the member record_to_, which is declared earlier and so already
// filled; the parameter has been moved from by then.
WindowRecorder::WindowRecorder(GameApp& game, std::filesystem::path record_to,
                               RecordingIdentity identity, long hash_every)
    : game_(game),
      record_to_(std::move(record_to)),
      identity_(std::move(identity)),
      hash_every_(hash_every),
      recording_wanted_(!record_to_.empty()) {
    listener_ = game_.engine().add_scene_starting_listener(
        [this](const std::string& scene) { on_scene_starting(scene); });
    game_.input().set_event_observer([this](const InputEvent& event) { on_event(event); });
    log::set_error_listener([this] { on_error_line(); });
    g_crash_recorder = this;
    struct sigaction action {};
    action.sa_handler = write_report_and_die;
    sigemptyset(&action.sa_mask);
    // Each signal's earlier handler is saved at the index where restore_crash_handlers looks for
    // it.
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
        sigaction(kCrashSignals[i], &action, &g_previous[i]);
    }
}

WindowRecorder::~WindowRecorder() {
    // After a crash the pointer is already null and the handlers are back, so this is skipped.
    if (g_crash_recorder == this) {
        g_crash_recorder = nullptr;
        restore_crash_handlers();
    }
    // The hooks capture this, so they have to go before the object does.
    log::set_error_listener(nullptr);
    game_.input().set_event_observer(nullptr);
    game_.engine().remove_scene_starting_listener(listener_);
}

// Running recordings hear of the scene change before a new one begins, so the new segment takes
// this scene as its start and not as a change within it.
void WindowRecorder::on_scene_starting(const std::string& scene) {
    Engine& engine = game_.engine();
    recording_.scene_loading();
    for (Segment& segment : recent_) {
        segment.recording.scene_loading();
    }
    if (recording_wanted_) {
        // Cleared at once, so later scene changes continue this recording instead of beginning it
        // again.
        recording_wanted_ = false;
        recording_.begin(scene, engine, game_.store(), game_.input(), identity_, hash_every_);
        log::info("recording input from the start of scene '{}'", scene);
    }
    recent_.push_back({engine.time().unscaled_time, InputRecording()});
    recent_.back().recording.begin(scene, engine, game_.store(), game_.input(), identity_,
                                   hash_every_);
    trim_recent();
}

void WindowRecorder::scene_ready() {
    recording_.scene_ready(game_.engine(), game_.store());
    for (Segment& segment : recent_) {
        segment.recording.scene_ready(game_.engine(), game_.store());
    }
}

void WindowRecorder::on_event(const InputEvent& event) {
    recording_.add_event(event);
    for (Segment& segment : recent_) {
        segment.recording.add_event(event);
    }
}

void WindowRecorder::on_error_line() {
    // A failed write logs an error itself; without this check that line would ask for another
    // report.
    if (!writing_) {
        error_logged_ = true;
    }
}

void WindowRecorder::trim_recent() {
    const double now = game_.engine().time().unscaled_time;
    // With segments begun at 0 s and 50 s, the first goes once the clock reaches 60 s. The newest
    // stays however old it is, since a report needs a scene start to replay from.
    while (recent_.size() > 1 && recent_.front().began_at + kBugReportSeconds <= now) {
        recent_.pop_front();
    }
    if (!recent_.empty()) {
        InputRecording& oldest = recent_.front().recording;
        // In a recording 200 s long, this drops the checks before 140 s.
        oldest.forget_checks_before(oldest.seconds() - kBugReportSeconds);
    }
}

void WindowRecorder::frame_stepped() {
    Engine& engine = game_.engine();
    recording_.frame_stepped(engine, game_.store());
    for (Segment& segment : recent_) {
        segment.recording.frame_stepped(engine, game_.store());
    }
    trim_recent();
    // An error line writes a report after its frame, at most one a minute (a line logged
    // every frame makes one file, not thousands).
    if (error_logged_.exchange(false)) {
        // The flag is already cleared, so an error inside the minute is dropped, not postponed:
        // after a report at 10 s, an error at 40 s writes nothing and one at 70 s does.
        const double now = engine.time().unscaled_time;
        if (now >= last_error_report_ + kBugReportSeconds) {
            // Set before the write, so a failed attempt counts toward the limit too.
            last_error_report_ = now;
            const std::filesystem::path path = write_bug_report();
            if (!path.empty()) {
                log::info("an error was logged: the input before it is in the bug report {}",
                          path.string());
            }
        }
    }
}

void WindowRecorder::toggle_recording() {
    if (recording_.started()) {
        finish();
        return;
    }
    const std::string scene = game_.engine().active_scene_name();
    if (!game_.content().has_scene(scene)) {
        log::error("recording: scene '{}' is not one of the build's; no recording started", scene);
        return;
    }
    // A replay starts where a scene starts: the scene restarts, with nothing held down.
    game_.input().release_all();
    game_.engine().load_scene(scene);
    // Nothing is recorded yet: on_scene_starting sees this flag and begins the recording with the
    // restarted scene.
    recording_wanted_ = true;
    if (record_to_.empty()) {
        record_to_ = fresh_file_name("recording", ".json");
    }
}

void WindowRecorder::finish() {
    if (!recording_.started()) {
        return;
    }
    if (write(recording_.script(), record_to_)) {
        log::info("recording of {} frames written to {} (replay: triform sim --script {})",
                  recording_.frames(), record_to_.string(), record_to_.string());
    }
    recording_ = InputRecording();
    // With the name cleared, the next recording gets a fresh one instead of overwriting this file.
    record_to_.clear();
}

std::filesystem::path WindowRecorder::write_bug_report() {
    if (recent_.empty() || !recent_.front().recording.started()) {
        return {};
    }
    const InputRecording& report = recent_.front().recording;
    // A report 95 s long marks 35 s here; one of 20 s marks 0.
    const double minute_from = std::max(0.0, report.seconds() - kBugReportSeconds);
    const std::filesystem::path path = fresh_file_name("bugreport", ".json");
    if (!write(report.script({{"bug_report", {{"last_minute_from", minute_from}}}}), path)) {
        return {};
    }
    log::info(
        "bug report: the last {:.0f} s of input written to {} (replay: triform sim --script {})",
        report.seconds(), path.string(), path.string());
    return path;
}

bool WindowRecorder::write(const nlohmann::json& script, const std::filesystem::path& path) {
    writing_ = true;
    // The content's hash is taken at the first write, not at start-up: reading every content
    // file before the first frame would hold that frame back.
    if (content_hash_.empty()) {
        content_hash_ = content_hash(game_.content().directory());
    }
    nlohmann::json out_script = script;
    if (out_script["recording"].value("content_hash", "").empty()) {
        out_script["recording"]["content_hash"] = content_hash_;
    }
    std::ofstream out(path);
    out << recording_text(out_script);
    // Closing flushes the buffered text, so the stream is tested afterwards; an earlier test could
    // miss a full disk.
    out.close();
    const bool written = static_cast<bool>(out);
    if (!written) {
        log::error("could not write the recording {}", path.string());
    }
    writing_ = false;
    return written;
}

}  // namespace triform
