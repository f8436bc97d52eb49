/*
 * Plays a JSON script against the engine frame by frame, writes its results as JSON lines and can
 * hold the run against the hashes of an earlier recording. begin validates the script and resets
 * the state; then each turn of the loop in run applies the due actions, tests for the end, steps
 * the engine and lets frame_done advance the clock and compare. Actions are found by name in
 * runner_table, and the query action comes back to print_query. Actions, frame runs, hash checks
 * and scene starts are each a list with a cursor that only moves forward between calls of begin. A
 * mismatch goes through diverge.
 */
#include "platform/runner/sim_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/runner/input_recording.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"
#include "platform/runner/save_reporting_store.h"
#include "platform/runner/state_hash.h"
#include "platform/store/current_store.h"

namespace triform {
namespace {

using nlohmann::json;

// How deep the value nests, walked without recursion so a value of any depth is safe to ask
// about; stops counting once past `limit`.
std::size_t nesting_depth(const json& root, std::size_t limit) {
    std::vector<std::pair<const json*, std::size_t>> stack{{&root, 1}};
    std::size_t deepest = 0;
    while (!stack.empty()) {
        const auto [value, depth] = stack.back();
        stack.pop_back();
        // Scalars add no level: {"a": [1]} gives 2, the object at 1 and the array at 2.
        if (!value->is_structured()) {
            continue;
        }
        deepest = std::max(deepest, depth);
        // What is returned here is the first depth found past the limit, not the full depth, so a
        // caller may only compare it with the limit.
        if (deepest > limit) {
            return deepest;
        }
        for (const json& child : *value) {
            stack.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

static_assert(RunnerLimits::kMaxDt == static_cast<double>(GameTime{}.max_frame_delta),
              "a script's longest frame is the engine's");

// A recording's "hash_checks": [{"frame": n, "hash": "16 hex", "changed": {object: {part:
// "hash" or null}}}, ...], frames rising.
bool hash_checks_fit(const json& checks, std::string& error) {
    // Frames start from 1 and rise strictly, because check_recorded_hash waits for the exact frame
    // of the next check: one out of order would never come up and would hold back all those after
    // it.
    long last = 0;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const json& c = checks[i];
        // The order matters: each type test guards the lookup or get after it, which would throw
        // on another type.
        const bool fits =
            c.is_object() && c.contains("frame") && c["frame"].is_number_integer() &&
            c["frame"].get<long long>() > last &&
            c["frame"].get<long long>() <= static_cast<long long>(RunnerLimits::kMaxFrames) &&
            c.contains("hash") && c["hash"].is_string() &&
            (!c.contains("changed") || c["changed"].is_object());
        if (!fits) {
            error = fmt::format(
                "hash_checks[{}]: expected {{\"frame\": a frame after the last check's, "
                "\"hash\": text, \"changed\": {{...}}}}",
                i);
            return false;
        }
        const json changed = c.value("changed", json::object());
        for (const auto& [object, parts] : changed.items()) {
            if (!parts.is_object()) {
                error =
                    fmt::format("hash_checks[{}].changed.{}: expected {{part: hash}}", i, object);
                return false;
            }
            for (const auto& [part, hash] : parts.items()) {
                if (!hash.is_string() && !hash.is_null()) {
                    error = fmt::format("hash_checks[{}].changed.{}.{}: expected text or null", i,
                                        object, part);
                    return false;
                }
            }
        }
        last = c["frame"].get<long>();
    }
    return true;
}

bool seconds_fit(const json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0 &&
           value.get<double>() <= RunnerLimits::kMaxSeconds;
}

}  // namespace

SimRunner::SimRunner(Engine& engine, Input& input, KeyValueStore& store, std::ostream& out)
    : engine_(engine),
      input_(input),
      out_(out),
      store_(
          std::make_unique<SaveReportingStore>(store,
                                               [this](bool ok) {
                                                   // Times are rounded to microseconds, so 1/60 prints
                                                   // as 0.016667, without the noise of a running sum.
                                                   // "saved" only marks the kind of line; the outcome
                                                   // is in "ok".
                                                   out_ << json{{"saved", true},
                                                                {"ok", ok},
                                                                {"t", std::round(now_ * 1e6) / 1e6},
                                                                {"frame", engine_.time().frame}}
                                                               .dump()
                                                        << std::endl;
                                               })),
      previous_store_(&current_store()) {
    set_current_store(store_.get());
    scene_listener_ =
        engine_.add_scene_starting_listener([this](const std::string&) { scene_loaded_ = true; });
}

// Undoes the constructor: the listener holds this, and the current store is one the runner owns,
// so either left in place would dangle. The engine and the earlier store must therefore outlive
// the runner.
SimRunner::~SimRunner() {
    engine_.remove_scene_starting_listener(scene_listener_);
    set_current_store(previous_store_);
}

KeyValueStore& SimRunner::store() {
    return *store_;
}

// Checks the whole script without changing the runner and stops at the first problem. begin
// depends on it, since it reads the values with plain get calls that would throw on a wrong type.
bool SimRunner::validate(const json& script, std::string& error) const {
    if (!script.is_object()) {
        error = "a script is a JSON object {\"dt\": ..., \"until\": ..., \"actions\": [...]}";
        return false;
    }
    // Comes before anything copies or dumps a part of the script, as both recurse once per level.
    if (nesting_depth(script, RunnerLimits::kMaxDepth) > RunnerLimits::kMaxDepth) {
        error = fmt::format("the script nests deeper than {} levels", RunnerLimits::kMaxDepth);
        return false;
    }
    // Must stay the same default as in begin, or the frame count worked out below would not be
    // that of the run.
    double dt = 1.0 / 60.0;
    if (script.contains("dt")) {
        const json& value = script["dt"];
        // A value that is no number becomes NaN, so the finite test refuses it with the same
        // message.
        dt = value.is_number() ? value.get<double>() : NAN;
        if (!std::isfinite(dt) || dt < RunnerLimits::kMinDt || dt > RunnerLimits::kMaxDt) {
            error =
                fmt::format("dt: expected a positive number of seconds from {:g} to {:g}, got {}",
                            RunnerLimits::kMinDt, RunnerLimits::kMaxDt, describe_json(value));
            return false;
        }
    }
    double until = 0;
    if (script.contains("until")) {
        if (!seconds_fit(script["until"])) {
            error = fmt::format("until: expected seconds from 0 to {:g}, got {}",
                                RunnerLimits::kMaxSeconds, describe_json(script["until"]));
            return false;
        }
        until = script["until"].get<double>();
    }
    double run_seconds = 0;
    double run_frames = 0;
    if (script.contains("frame_times")) {
        const json& runs = script["frame_times"];
        bool fits = runs.is_array();
        for (std::size_t i = 0; fits && i < runs.size(); ++i) {
            const json& run = runs[i];
            fits = run.is_array() && run.size() == 2 && run[0].is_number_integer() &&
                   run[0].get<long long>() >= 1 &&
                   run[0].get<long long>() <= static_cast<long long>(RunnerLimits::kMaxFrames) &&
                   run[1].is_number() && std::isfinite(run[1].get<double>()) &&
                   run[1].get<double>() >= RunnerLimits::kMinDt &&
                   run[1].get<double>() <= RunnerLimits::kMaxDt;
            if (fits) {
                run_frames += static_cast<double>(run[0].get<long long>());
                run_seconds += static_cast<double>(run[0].get<long long>()) * run[1].get<double>();
            }
        }
        if (!fits || run_frames > RunnerLimits::kMaxFrames) {
            error = fmt::format(
                "frame_times: expected a list of [frames, seconds] runs, frames from 1, seconds "
                "from {:g} to {:g}, at most {:g} frames in all",
                RunnerLimits::kMinDt, RunnerLimits::kMaxDt, RunnerLimits::kMaxFrames);
            return false;
        }
    }
    if (script.contains("hash_checks")) {
        if (!script["hash_checks"].is_array()) {
            error = "hash_checks: expected a list";
            return false;
        }
        if (!hash_checks_fit(script["hash_checks"], error)) {
            return false;
        }
    }
    if (script.contains("scene_starts") && !scene_starts_fit(script["scene_starts"], error)) {
        return false;
    }
    if (script.contains("actions") && !script["actions"].is_array()) {
        error = "actions: expected a list";
        return false;
    }
    const json& actions = script.contains("actions") ? script["actions"] : json::array();
    double last = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const json& a = actions[i];
        const std::string where = "actions[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("do") || !a["do"].is_string()) {
            error = where + ": expected {\"at\": seconds, \"do\": \"...\"}";
            return false;
        }
        if (a.contains("at") && !seconds_fit(a["at"])) {
            error = fmt::format("{}: at: expected seconds from 0 to {:g}, got {}", where,
                                RunnerLimits::kMaxSeconds, describe_json(a["at"]));
            return false;
        }
        // Actions may stand in any order, so the latest time is the maximum, not the last entry's.
        // One without "at" counts as time 0.
        last = std::max(last, a.value("at", 0.0));
        const std::string name = a["do"].get<std::string>();
        // Unknown names are refused here so that a misspelled late action fails before any frame
        // has played.
        if (runner_table().action(name) == nullptr) {
            error = where + ": unknown action '" + name + "'";
            return false;
        }
    }
    // An explicit until wins even when actions come later; begin sets until_ by the same rule.
    const double end = script.contains("until") ? until : std::max(last, run_seconds);
    // Frames in frame_times count in full, and only the time after them is divided by dt. With
    // [[60, 0.02], [30, 0.01]], run_frames is 90 and run_seconds 1.5; until 2 at dt 0.01 adds 0.5
    // / 0.01 = 50 frames, 140 in all.
    if (run_frames + std::max(0.0, end - run_seconds) / dt > RunnerLimits::kMaxFrames) {
        error = fmt::format("the run is {:g} s at dt {:g}: more than {:g} frames", end, dt,
                            RunnerLimits::kMaxFrames);
        return false;
    }
    return true;
}

// Returns 2 for a bad script or a failed action, 1 for a replay that diverged and 0 otherwise,
// also when the engine asked to quit.
int SimRunner::run(const json& script) {
    if (!begin(script)) {
        return 2;
    }
    while (true) {
        // Actions come before the end test, so those due at the very end still run: with until 0,
        // the actions at 0 are applied and no frame is stepped.
        if (!apply_due_actions()) {
            return 2;
        }
        if (finished()) {
            break;
        }
        input_.begin_frame();
        engine_.step(static_cast<float>(frame_seconds()));
        frame_done();
        // Tested before the quit request, so a mismatch on the quitting frame still returns 1.
        if (diverged_) {
            return 1;
        }
        if (engine_.quit_requested()) {
            break;
        }
    }
    if (diverged_) {
        return 1;  // at the start, before any frame
    }
    if (!checks_.empty() || !scene_starts_.empty()) {  // a recording: say it matched
        // "matched" is false when the run ended before its last hash check came up, such as after
        // a quit; a mismatch has already returned above.
        out_
            << json{{"hash_checks", next_check_}, {"matched", next_check_ == checks_.size()}}.dump()
            << std::endl;
    }
    out_.flush();
    return 0;
}

bool SimRunner::begin(const json& script) {
    std::string error;
    if (!validate(script, error)) {
        out_ << json{{"error", error}}.dump() << "\n";
        out_.flush();
        return false;
    }
    dt_ = script.value("dt", 1.0 / 60.0);
    pending_.clear();
    if (script.contains("actions")) {
        for (const json& a : script["actions"]) {
            pending_.push_back(a);
        }
    }
    // Stable, so actions due at the same time keep the script's order; those without "at" sort as
    // 0.
    std::stable_sort(pending_.begin(), pending_.end(), [](const json& a, const json& b) {
        return a.value("at", 0.0) < b.value("at", 0.0);
    });
    frame_runs_.clear();
    double run_seconds = 0.0;
    if (script.contains("frame_times")) {
        for (const json& run : script["frame_times"]) {
            frame_runs_.emplace_back(run[0].get<long>(), run[1].get<double>());
            run_seconds +=
                static_cast<double>(frame_runs_.back().first) * frame_runs_.back().second;
        }
    }
    run_ = 0;
    frames_in_run_ = 0;
    frames_done_ = 0;
    checks_.clear();
    if (script.contains("hash_checks")) {
        for (const json& check : script["hash_checks"]) {
            checks_.push_back(check);
        }
    }
    next_check_ = 0;
    recorded_items_.clear();
    diverged_ = false;
    scene_starts_.clear();
    if (script.contains("scene_starts")) {
        for (const json& mark : script["scene_starts"]) {
            scene_starts_.push_back(mark);
        }
    }
    next_scene_start_ = 0;
    // A start seen since the runner was built belongs to the scene already standing; left set, the
    // flag would count against the first frame.
    scene_loaded_ = false;
    // The scene the recording began on is loaded: it must stand as the recording's did.
    if (!scene_starts_.empty() && scene_starts_[0]["frame"].get<long>() == 0) {
        compare_scene_start_mark();
    }
    // validate refuses a negative until, so -1 can only mean it is absent. back() is the latest
    // action because pending_ has been sorted by now.
    until_ = script.value("until", -1.0);
    if (until_ < 0) {
        until_ = std::max(pending_.empty() ? 0.0 : pending_.back().value("at", 0.0), run_seconds);
    }
    next_ = 0;
    now_ = 0.0;
    return true;
}

double SimRunner::frame_seconds() const {
    return run_ < frame_runs_.size() ? frame_runs_[run_].second : dt_;
}

bool SimRunner::apply_due_actions() {
    // now_ is a running sum and can fall just short: ten additions of 0.1 give 0.9999999999999999.
    // Without this slack of a thousandth of a frame, an action at 1 would come one frame late.
    const double epsilon = frame_seconds() * 1e-3;
    std::string error;
    while (next_ < pending_.size() && pending_[next_].value("at", 0.0) <= now_ + epsilon) {
        const json& action = pending_[next_];
        if (!apply(action, error)) {
            out_ << json{{"error", error}, {"action", action}}.dump() << "\n";
            out_.flush();
            return false;
        }
        ++next_;
    }
    return true;
}

bool SimRunner::finished() const {
    // The same slack as for actions keeps rounding from adding a frame at the end. A divergence
    // found in begin also ends the run here, before any step.
    return diverged_ || now_ + frame_seconds() * 1e-3 >= until_;
}

void SimRunner::frame_done() {
    // Must come before run_ moves on, so that the clock gains the length of the frame just stepped
    // and not the next one's.
    now_ += frame_seconds();
    // With runs [[2, 0.02], [1, 0.01]], the second frame brings frames_in_run_ to 2, so run_
    // becomes 1 and the third frame lasts 0.01. Past the last run, frame_seconds falls back to
    // dt_.
    if (run_ < frame_runs_.size() && ++frames_in_run_ >= frame_runs_[run_].first) {
        ++run_;
        frames_in_run_ = 0;
    }
    ++frames_done_;
    if (hash_every_ > 0 && frames_done_ % hash_every_ == 0) {
        out_ << json{{"t", std::round(now_ * 1e6) / 1e6},
                     {"frame", engine_.time().frame},
                     {"hash", hash_text(state_hash(engine_, store_.get()))}}
                    .dump()
             << std::endl;
    }
    // The scene check goes first: both work on recorded_items_, and if it diverges the hash check
    // returns at once, so only one mismatch is printed.
    check_scene_start();
    check_recorded_hash();
    if (after_frame_) {
        after_frame_(now_);
    }
}

void SimRunner::check_scene_start() {
    const bool loaded = scene_loaded_;
    // Cleared before the early return, so a start counts only for the frame it happened in. Two
    // starts within one frame count as one.
    scene_loaded_ = false;
    if (scene_starts_.empty() || diverged_) {
        return;
    }
    // frames_done_ already includes the frame just stepped, so a mark at frame 5 is due after the
    // fifth step.
    const bool recorded = next_scene_start_ < scene_starts_.size() &&
                          scene_starts_[next_scene_start_]["frame"].get<long>() == frames_done_;
    if (loaded && !recorded) {
        diverge(fmt::format("the replay started scene '{}', the recording did not",
                            engine_.active_scene_name()));
    } else if (recorded && !loaded) {
        diverge(fmt::format("the recording started scene '{}', the replay did not",
                            scene_starts_[next_scene_start_]["scene"].get<std::string>()));
    } else if (recorded) {
        compare_scene_start_mark();
    }
}

void SimRunner::compare_scene_start_mark() {
    const json& mark = scene_starts_[next_scene_start_++];
    const std::string where =
        compare_scene_start(mark, state_digest(engine_, store_.get()), recorded_items_);
    if (!where.empty()) {
        diverge(
            fmt::format("at the start of scene '{}': {}", mark["scene"].get<std::string>(), where));
    }
}

// Only sets the flag and prints; run and finished do the stopping. The frame printed is
// frames_done_, the count the recording's checks use, not the engine's own frame number.
void SimRunner::diverge(const std::string& where) {
    diverged_ = true;
    out_ << json{{"t", std::round(now_ * 1e6) / 1e6},
                 {"frame", frames_done_},
                 {"error", fmt::format("the replay differs from the recording after frame {}: {}",
                                       frames_done_, where)}}
                .dump()
         << std::endl;
}

void SimRunner::check_recorded_hash() {
    if (diverged_ || next_check_ >= checks_.size() ||
        checks_[next_check_]["frame"].get<long>() != frames_done_) {
        return;
    }
    const json& check = checks_[next_check_];
    // Each check lists only the items that changed, so they are applied even when the hash turns
    // out to match; otherwise recorded_items_ would be stale when a later check fails.
    const json changed = check.value("changed", json::object());
    for (const auto& [object, parts] : changed.items()) {
        for (const auto& [part, hash] : parts.items()) {
            if (hash.is_null()) {
                // The newline keeps object and part apart: without it, "ab" with "c" and "a" with
                // "bc" would share a key. For {"door": {"lock": null}} the entry for door and lock
                // is erased.
                recorded_items_.erase(object + '\n' + part);
            } else {
                recorded_items_[object + '\n' + part] = hash.get<std::string>();
            }
        }
    }
    const StateDigest digest = state_digest(engine_, store_.get());
    if (hash_text(digest.total()) == check["hash"].get<std::string>()) {
        ++next_check_;
        return;
    }
    // The first item in the replay's order whose hash differs, or that the recording lacks;
    // else the first recorded item the replay lacks.
    std::string where;
    // A copy to cross items off: what is left after the loop was recorded but not replayed.
    std::unordered_map<std::string, std::string> unseen = recorded_items_;
    for (const StateItem& item : digest.items) {
        const std::string key = item.object + '\n' + item.part;
        auto recorded = unseen.find(key);
        if (recorded == unseen.end()) {
            where = fmt::format("'{}' {}: not in the recording (replayed {})", item.object,
                                item.part, item.value);
            break;
        }
        if (recorded->second != item_hash_text(item.hash)) {
            where = fmt::format("'{}' {}: replayed {}", item.object, item.part, item.value);
            break;
        }
        unseen.erase(recorded);
    }
    if (where.empty() && !unseen.empty()) {
        std::vector<std::string> missing;
        for (const auto& [key, hash] : unseen) {
            missing.push_back(key);
        }
        // An unordered map has no fixed order, so the smallest key is named to give the same
        // message on each run.
        const std::string& first = *std::min_element(missing.begin(), missing.end());
        const std::size_t split = first.find('\n');
        where = fmt::format("'{}' {}: recorded but not in the replay", first.substr(0, split),
                            first.substr(split + 1));
    }
    if (where.empty()) {
        where = "the state as a whole (the recording's items are incomplete)";
    }
    diverge(where);
}

bool SimRunner::apply(const json& action, std::string& error) {
    const std::string name = action["do"].get<std::string>();
    const RunnerTable::Action* handler = runner_table().action(name);
    RunnerArgs args(*this, action);
    const bool done = handler != nullptr ? (*handler)(args) : args.fail("unknown action");
    // A handler may return true after recording a problem, or false without recording one. Both
    // count as failure, and the second is printed as "failed".
    if (done && args.ok()) {
        return true;
    }
    error = fmt::format("action '{}' at {:g} s: {}", name, action.value("at", 0.0),
                        args.ok() ? "failed" : args.error());
    return false;
}

// The handler of the "query" action. Answers are gathered first and printed as one line, so if one
// query fails, none of them is printed.
bool SimRunner::print_query(RunnerArgs& args) {
    const json& action = args.request();
    if (!action.contains("get") || !action["get"].is_array()) {
        return args.fail("query needs \"get\": [ {\"active\": \"path\"}, ... ]");
    }
    json results = json::array();
    for (const json& request : action["get"]) {
        if (!request.is_object() || request.empty()) {
            return args.fail("each query is an object such as {\"active\": \"level\"}");
        }
        // JSON objects keep their keys sorted, so the kind is the key that names a query, not
        // the first key ({"field": ..., "component": ..., "name": ...} starts with "component").
        std::string kind = request.begin().key();
        const RunnerTable::Query* query = nullptr;
        // The search stops at the first key found in the table. If there is none, query stays null
        // and kind, still the first key, gives the error a name to show.
        for (const auto& item : request.items()) {
            if ((query = runner_table().query(item.key())) != nullptr) {
                kind = item.key();
                break;
            }
        }
        json value;
        RunnerArgs query_args(*this, request);
        const bool answered = query != nullptr ? (*query)(query_args, value)
                                               : query_args.fail("unknown query '" + kind + "'");
        if (!answered || !query_args.ok()) {
            return args.fail("query " + request.dump() + ": " +
                             (query_args.ok() ? "failed" : query_args.error()));
        }
        // The answer repeats its request: {"active": "level"} comes back with "value" added, and a
        // "value" in the request itself is overwritten.
        json result = request;
        result["value"] = std::move(value);
        results.push_back(std::move(result));
    }
    json line = {
        {"t", std::round(now_ * 1e6) / 1e6}, {"frame", engine_.time().frame}, {"results", results}};
    if (action.contains("label")) {
        line["label"] = action["label"];
    }
    // Each line as it happens: a window session's watcher reads them while the game runs.
    out_ << line.dump() << std::endl;
    return true;
}

}  // namespace triform
