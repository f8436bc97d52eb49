#pragma once
// The headless runner behind `triform sim`: steps frames at a fixed frame time, applies a
// timed input script and prints the state it is asked for as JSON lines.
//
// Script: { "dt": 0.0166667, "until": 12.0, "actions": [ {"at": 0.5, "do": "...", ...}, ... ] }
// Times are unscaled simulated seconds. Actions due at a frame run before that frame. The
// actions and queries are those of runner_table() (runner_table.h); README.md lists them.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace triform {

class Engine;
class Input;
class KeyValueStore;
class RunnerArgs;
class SaveReportingStore;

// What a script may ask for; anything outside is a script error, never a hang or a NaN.
struct RunnerLimits {
    static constexpr double kMinDt = 0.001;  // seconds per frame
    // The engine's longest frame (GameTime::max_frame_delta): a replay steps what was stepped.
    static constexpr double kMaxDt = static_cast<double>(1.0f / 3);
    static constexpr double kMaxSeconds = 86400.0;      // "at" and "until": one day of game time
    static constexpr double kMaxFrames = 10'000'000.0;  // until / dt
    static constexpr std::size_t kMaxDepth = 256;       // nesting of the script's JSON
    static constexpr double kMaxPixels = 100000.0;      // touch, mouse and tap coordinates
    static constexpr int kMaxFinger = 99;
    static constexpr int kMaxMouseButton = 2;
    static constexpr double kMaxWheelNotches = 1000.0;  // "wheel", either way
    static constexpr int kMaxScreenPixels = 16384;      // "screen" width and height
    static constexpr float kMaxCoordinate = 1.0e6f;     // place: metres from the origin
    static constexpr float kMaxDegrees = 36000.0f;      // place: Euler angles
    static constexpr double kMaxTimeScale = 100.0;
};

class SimRunner {
  public:
    // While the runner lives, the game's current store reports each explicit save as a line
    // {"saved": true, "ok": ..., "t": ..., "frame": ...}.
    SimRunner(Engine& engine, Input& input, KeyValueStore& store, std::ostream& out);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // Runs the script to its end. Returns 0, 2 after printing an error naming the action, or
    // 1 when a recording's hash check finds the replay gone another way.
    int run(const nlohmann::json& script);

    // The same run, frame by frame, for a front end that owns the frame loop (a window):
    //   begin(script); loop { apply_due_actions(); if (finished()) stop;
    //                         step the engine by frame_seconds(); frame_done(); }
    // begin and apply_due_actions print the error and return false on a bad script or action.
    bool begin(const nlohmann::json& script);
    bool apply_due_actions();
    bool finished() const;
    void frame_done();
    // True once a recording's hash check failed (the run stops there).
    bool diverged() const { return diverged_; }
    // The length of the next frame: the script's "frame_times" runs while they last, then "dt".
    double frame_seconds() const;
    // Checks a script's shape (fields, bounds, known actions, nesting) before anything runs.
    bool validate(const nlohmann::json& script, std::string& error) const;

    // Prints {"frame": f, "hash": "...", "t": s} after every n-th frame (0: never).
    void set_hash_every(long frames) { hash_every_ = frames; }

    // Called after every frame (screenshots hook in here).
    void set_after_frame(std::function<void(double seconds)> hook) {
        after_frame_ = std::move(hook);
    }

    Engine& engine() { return engine_; }
    Input& input() { return input_; }
    KeyValueStore& store();
    double now() const { return now_; }
    std::ostream& out() { return out_; }

    // The "query" action: answers each request of "get" and prints them as one line.
    bool print_query(RunnerArgs& args);

  private:
    bool apply(const nlohmann::json& action, std::string& error);
    // The recording's hash check due after this frame, if any: compares, and on a difference
    // prints the first object and part that differ.
    void check_recorded_hash();
    // A scene start of the recording or of the replay after this frame: they must start the
    // same scene in the same state.
    void check_scene_start();
    void compare_scene_start_mark();
    // Stops the run: prints where the replay first differs from the recording.
    void diverge(const std::string& where);

    Engine& engine_;
    Input& input_;
    std::ostream& out_;
    std::unique_ptr<SaveReportingStore> store_;
    KeyValueStore* previous_store_;
    std::function<void(double)> after_frame_;
    double now_ = 0.0;
    double dt_ = 1.0 / 60.0;
    double until_ = 0.0;
    // Runs of equal frame times: {count, seconds}, and where the next frame is among them.
    std::vector<std::pair<long, double>> frame_runs_;
    std::size_t run_ = 0;
    long frames_in_run_ = 0;
    long hash_every_ = 0;
    long frames_done_ = 0;
    std::vector<nlohmann::json> pending_;  // actions in time order
    std::size_t next_ = 0;
    // A recording's hash checks, the next one due, and each item's recorded hash so far.
    std::vector<nlohmann::json> checks_;
    std::size_t next_check_ = 0;
    std::unordered_map<std::string, std::string> recorded_items_;
    // The recording's scene starts, the next one due, and whether the replay loaded a scene
    // during the frame just stepped.
    std::vector<nlohmann::json> scene_starts_;
    std::size_t next_scene_start_ = 0;
    bool scene_loaded_ = false;
    int scene_listener_ = 0;
    bool diverged_ = false;
};

}  // namespace triform
