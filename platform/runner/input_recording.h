#pragma once
// Writes what a player did as a runner script that replays it: every input event at the
// frame it came in, the frame times the front end stepped (as runs of equal times), and
// every `hash_every` frames a hash of the state with the items that changed since, so a
// replay can say where it first went another way. A recording begins where a scene begins,
// with what that scene starts from: the clock, the class-wide fields, the store's values,
// the screen, its safe area, the platform it runs on, what is held down and the random seed.
//
// Item hashes stay small: at each scene start the recording notes the state the scene's
// objects were built in as one hash (a replay builds the same objects from the same content)
// and lists only the other items, the clock, the class-wide fields and the store; a check
// then lists only the items that changed since the last check or scene start.
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/input/input.h"

namespace triform {

class Engine;
class KeyValueStore;
struct StateDigest;

// Who made the recording and from what.
struct RecordingIdentity {
    std::string version;       // the build's version
    std::string content_hash;  // of every file of the content folder
    std::uint64_t seed = 0;    // the game's random seed
};

// Each item's hash ("object\npart" to 8 hex digits): what a check is compared against.
using ItemHashes = std::unordered_map<std::string, std::string>;

class InputRecording {
  public:
    // Starts over at a scene start (call it before the scene's objects come to life).
    void begin(const std::string& scene, const Engine& engine, const KeyValueStore& store,
               const Input& input, const RecordingIdentity& identity, long hash_every);
    bool started() const { return started_; }

    // The scene begin() was called for is built and its first frame has not run (when it is
    // loaded during a frame, frame_stepped() of that frame says so instead).
    void scene_ready(const Engine& engine, const KeyValueStore& store);
    // Another scene begins loading (its start is noted after the frame that loads it).
    void scene_loading();
    // An event fed to Input before the next frame.
    void add_event(const InputEvent& event);
    // After each frame: its length (the engine's unscaled frame time) and, every
    // `hash_every` frames, the state hash. The frame that began the recording (a scene loaded
    // at its end) is not one of the recording's.
    void frame_stepped(const Engine& engine, const KeyValueStore& store);
    // Drops the hash checks made before `seconds` into the recording, but for the last of
    // them, which takes over what they listed (a replay still names every item it checks).
    void forget_checks_before(double seconds);

    long frames() const { return frames_; }
    double seconds() const { return now_; }
    // The runner script (README: "Recording and replay"). `header` adds to "recording".
    nlohmann::json script(const nlohmann::json& header = nlohmann::json::object()) const;

  private:
    struct Check {
        long frame;
        double at;
        std::string hash;
        nlohmann::json changed;
    };
    void mark_scene_start(const Engine& engine, const KeyValueStore& store);

    bool started_ = false;
    nlohmann::json header_;
    nlohmann::json start_;
    long hash_every_ = 0;
    long begun_in_frame_ = 0;       // the engine's frame number when begin() was called
    bool first_scene_due_ = false;  // begin()'s scene has not been marked yet
    bool scene_start_due_ = false;  // a scene loaded during the frame being stepped
    long frames_ = 0;
    double now_ = 0.0;
    std::vector<std::pair<long, double>> runs_;
    std::vector<std::pair<double, InputEvent>> events_;
    std::deque<Check> checks_;
    std::vector<nlohmann::json> scene_starts_;
    ItemHashes last_items_;  // each item's hash at the last check or scene start
};

// The scene start's mark: {"frame": n, "scene": name, "objects": hash of the objects' items,
// "items": {"(clock)": {part: hash}, "(class-wide)": ..., "(store)": ...}}.
nlohmann::json scene_start_mark(const StateDigest& digest, long frame, const std::string& scene);
// Compares the state a replay's scene started in with the recorded mark. Empty when equal,
// else the first item that differs ("'(store)' coins: replayed int 6"). `items` becomes what
// the next check compares with.
std::string compare_scene_start(const nlohmann::json& mark, const StateDigest& digest,
                                ItemHashes& items);
// Whether a recording's "scene_starts" list has the shape above, frames never falling.
bool scene_starts_fit(const nlohmann::json& marks, std::string& error);

// Puts back what a recording's scene started from ("start": the clock, class-wide fields,
// store values, screen size, safe area, platform, what is held), before that scene is
// loaded. The seed is the caller's (the game's random source is seeded as each scene starts).
// False with `error` naming the field.
bool apply_recording_start(const nlohmann::json& start, Engine& engine, Input& input,
                           KeyValueStore& store, std::string& error);

// A recording as text: one line per action and per hash check, so it reads and edits well.
std::string recording_text(const nlohmann::json& script);

// The runner action that replays `event` at `at` seconds.
nlohmann::json event_action(const InputEvent& event, double at);

}  // namespace triform
