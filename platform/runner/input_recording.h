#pragma once
// Writes what a player did as a runner script that replays it: every input event at the
// frame it came in, the frame times the front end stepped (as runs of equal times), and
// every `hash_every` frames a hash of the state with the items that changed since the last
// one, so a replay can say where it first went another way. A recording begins where a scene
// begins, with what that scene starts from: the clock, the class-wide fields, the store's
// values, the screen size, the platform it runs on and the random seed.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/input.h"

namespace triform {

class Engine;
class KeyValueStore;

// Who made the recording and from what.
struct RecordingIdentity {
    std::string version;       // the build's version
    std::string content_hash;  // of every file of the content folder
    std::uint64_t seed = 0;    // the game's random seed
};

class InputRecording {
  public:
    // Starts over at a scene start (call it before the scene's objects come to life).
    void begin(const std::string& scene, const Engine& engine, const KeyValueStore& store,
               const Input& input, const RecordingIdentity& identity, long hash_every);
    bool started() const { return started_; }

    // An event fed to Input before the next frame.
    void add_event(const InputEvent& event);
    // After each frame: its length (the engine's unscaled frame time) and, every
    // `hash_every` frames, the state hash.
    void frame_stepped(const Engine& engine, const KeyValueStore& store);

    long frames() const { return frames_; }
    double seconds() const { return now_; }
    // The runner script (README: "Recording and replay").
    nlohmann::json script() const;

  private:
    bool started_ = false;
    nlohmann::json header_;
    nlohmann::json start_;
    long hash_every_ = 0;
    long frames_ = 0;
    double now_ = 0.0;
    std::vector<std::pair<long, double>> runs_;
    std::vector<nlohmann::json> actions_;
    std::vector<nlohmann::json> checks_;
    // Each item's hash at the last check: a check lists only what changed.
    std::unordered_map<std::string, std::string> last_items_;
};

// Puts back what a recording's scene started from ("start": the clock, class-wide fields,
// store values, screen size, platform), before that scene is loaded. The seed is the caller's (the
// game's random source is seeded as each scene starts). False with `error` naming the field.
bool apply_recording_start(const nlohmann::json& start, Engine& engine, Input& input,
                           KeyValueStore& store, std::string& error);

// A recording as text: one line per action and per hash check, so it reads and edits well.
std::string recording_text(const nlohmann::json& script);

// The runner action that replays `event` at `at` seconds.
nlohmann::json event_action(const InputEvent& event, double at);

}  // namespace triform
