#include "platform/runner/input_recording.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/runner/sim_runner.h"
#include "platform/runner/state_hash.h"
#include "platform/store/key_value_store.h"

namespace triform {
namespace {

using nlohmann::json;

json pixel_fields(json action, glm::vec2 at) {
    action["x"] = at.x;
    action["y"] = at.y;
    return action;
}

const char* phase_name(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::FingerDown:
            return "began";
        case InputEvent::Kind::FingerMove:
            return "moved";
        case InputEvent::Kind::FingerUp:
            return "ended";
        default:
            return "cancelled";
    }
}

json clock_json(const GameTime& time) {
    return {{"frame", time.frame},
            {"time", time.time},
            {"unscaled_time", time.unscaled_time},
            {"fixed_time", time.fixed_time},
            {"time_scale", time.time_scale}};
}

json class_wide_fields() {
    json out = json::object();
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        for (const FieldInfo& field : type->fields) {
            if (field.is_static && !field.read_only) {
                out[type->name + "." + field.name] = field.read(nullptr);
            }
        }
    }
    return out;
}

json store_values(const KeyValueStore& store) {
    json out = json::object();
    for (const auto& [key, value] : store.values()) {
        if (std::holds_alternative<int>(value)) {
            out[key] = std::get<int>(value);
        } else {
            out[key] = std::get<std::string>(value);
        }
    }
    return out;
}

// Class-wide references name objects of a scene; at a scene's start there are none.
class NoObjects : public RefContext {
  public:
    bool resolve(const json& value, ObjectRef& out, std::string& error) const override {
        if (value.is_null()) {
            out = {};
            return true;
        }
        error = "no objects exist before the scene starts";
        return false;
    }
    bool template_exists(std::string_view) const override { return true; }
};

bool finite_number(const json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

}  // namespace

bool apply_recording_start(const json& start, Engine& engine, Input& input, KeyValueStore& store,
                           std::string& error) {
    if (!start.is_object()) {
        error = "start: expected {\"clock\": ..., \"class_wide\": ..., \"store\": ...}";
        return false;
    }
    if (start.contains("clock")) {
        const json& clock = start["clock"];
        GameTime& time = engine.time();
        for (const char* name : {"time", "unscaled_time", "fixed_time", "time_scale"}) {
            if (!clock.is_object() || !finite_number(clock.value(name, json(0.0))) ||
                clock.value(name, 0.0) < 0 || clock.value(name, 0.0) > RunnerLimits::kMaxSeconds) {
                error = fmt::format("start.clock.{}: expected seconds from 0 to {:g}", name,
                                    RunnerLimits::kMaxSeconds);
                return false;
            }
        }
        const json frame = clock.value("frame", json(0));
        if (!frame.is_number_integer() || frame.get<long long>() < 0 ||
            frame.get<long long>() > static_cast<long long>(1e12)) {
            error = "start.clock.frame: expected a whole number of frames from 0";
            return false;
        }
        time.frame = frame.get<long>();
        time.time = clock.value("time", 0.0);
        time.unscaled_time = clock.value("unscaled_time", 0.0);
        time.fixed_time = clock.value("fixed_time", 0.0);
        engine.set_time_scale(clock.value("time_scale", 1.0f));
    }
    if (start.contains("class_wide")) {
        if (!start["class_wide"].is_object()) {
            error = "start.class_wide: expected {\"Type.field\": value, ...}";
            return false;
        }
        NoObjects refs;
        for (const auto& [name, value] : start["class_wide"].items()) {
            const std::size_t dot = name.find('.');
            const TypeInfo* type = dot == std::string::npos
                                       ? nullptr
                                       : TypeRegistry::instance().find(name.substr(0, dot));
            const FieldInfo* field =
                type == nullptr ? nullptr : type->find_field(name.substr(dot + 1));
            if (field == nullptr || !field->is_static || field->read_only) {
                error = "start.class_wide." + name + ": no such class-wide field";
                return false;
            }
            std::string problem;
            if (!field->write(nullptr, value, refs, problem)) {
                error = "start.class_wide." + name + ": " + problem;
                return false;
            }
        }
    }
    if (start.contains("store")) {
        if (!start["store"].is_object()) {
            error = "start.store: expected {\"key\": whole number or text, ...}";
            return false;
        }
        for (const auto& [key, value] : start["store"].items()) {
            if (value.is_string()) {
                store.set_string(key, value.get<std::string>());
            } else if (value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                       value.get<long long>() <= INT32_MAX) {
                store.set_int(key, value.get<int>());
            } else {
                error =
                    "start.store." + key + ": expected text or a whole number that fits 32 bits";
                return false;
            }
        }
    }
    if (start.contains("screen")) {
        const json& screen = start["screen"];
        const bool fits = screen.is_array() && screen.size() == 2 &&
                          screen[0].is_number_integer() && screen[1].is_number_integer() &&
                          screen[0].get<long long>() >= 1 && screen[1].get<long long>() >= 1 &&
                          screen[0].get<long long>() <= RunnerLimits::kMaxScreenPixels &&
                          screen[1].get<long long>() <= RunnerLimits::kMaxScreenPixels;
        if (!fits) {
            error = fmt::format("start.screen: expected [width, height] from 1 to {} pixels",
                                RunnerLimits::kMaxScreenPixels);
            return false;
        }
        input.set_screen_size({screen[0].get<int>(), screen[1].get<int>()});
    }
    if (start.contains("platform")) {
        // Which joysticks act follows the platform: a desktop's recording replays as one.
        const json& name = start["platform"];
        RuntimePlatform platform = RuntimePlatform::Headless;
        if (!name.is_string() || !platform_from_name(name.get<std::string>(), platform)) {
            error =
                "start.platform: expected \"Desktop\", \"Android\", \"IPhone\" or "
                "\"Headless\"";
            return false;
        }
        input.set_platform(platform);
    }
    return true;
}

std::string recording_text(const json& script) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : script.items()) {
        out += first ? "\n" : ",\n";
        first = false;
        out += json(key).dump() + ": ";
        if (value.is_array() && (key == "actions" || key == "hash_checks")) {
            out += "[";
            for (std::size_t i = 0; i < value.size(); ++i) {
                out += (i == 0 ? "\n  " : ",\n  ") + value[i].dump();
            }
            out += value.empty() ? "]" : "\n]";
        } else {
            out += value.dump();
        }
    }
    return out + "\n}\n";
}

json event_action(const InputEvent& event, double at) {
    json action = {{"at", at}};
    switch (event.kind) {
        case InputEvent::Kind::FingerDown:
        case InputEvent::Kind::FingerMove:
        case InputEvent::Kind::FingerUp:
            action["do"] = "touch";
            action["finger"] = event.id;
            action["phase"] = phase_name(event.kind);
            return pixel_fields(std::move(action), event.position);
        case InputEvent::Kind::FingerCancel:
            action["do"] = "touch";
            action["finger"] = event.id;
            action["phase"] = "cancelled";
            return action;
        case InputEvent::Kind::MouseMove:
            action["do"] = "mouse";
            return pixel_fields(std::move(action), event.position);
        case InputEvent::Kind::MouseButton:
            action["do"] = "mouse";
            action["button"] = event.id;
            action["down"] = event.down;
            return action;
        case InputEvent::Kind::MouseWheel:
            action["do"] = "wheel";
            action["notches"] = event.position.x;
            return action;
        case InputEvent::Kind::Key:
            action["do"] = "key";
            action["key"] = std::string(key_name(static_cast<Key>(event.id)));
            action["down"] = event.down;
            return action;
        case InputEvent::Kind::ReleaseAll:
            action["do"] = "release_all";
            return action;
        case InputEvent::Kind::ScreenSize:
            action["do"] = "screen";
            action["width"] = static_cast<int>(event.position.x);
            action["height"] = static_cast<int>(event.position.y);
            return action;
    }
    return action;
}

void InputRecording::begin(const std::string& scene, const Engine& engine,
                           const KeyValueStore& store, const Input& input,
                           const RecordingIdentity& identity, long hash_every) {
    started_ = true;
    header_ = {
        {"scene", scene}, {"version", identity.version}, {"content_hash", identity.content_hash}};
    start_ = {{"clock", clock_json(engine.time())},
              {"class_wide", class_wide_fields()},
              {"store", store_values(store)},
              {"screen", {input.screen_size().x, input.screen_size().y}},
              {"platform", std::string(platform_name(input.platform()))},
              {"seed", identity.seed}};
    hash_every_ = hash_every;
    frames_ = 0;
    now_ = 0.0;
    runs_.clear();
    actions_.clear();
    checks_.clear();
    last_items_.clear();
}

void InputRecording::add_event(const InputEvent& event) {
    if (started_) {
        actions_.push_back(event_action(event, now_));
    }
}

void InputRecording::frame_stepped(const Engine& engine, const KeyValueStore& store) {
    if (!started_) {
        return;
    }
    // The runner steps float(seconds): a float read back from its double is the same float.
    const double seconds = static_cast<double>(engine.time().unscaled_delta);
    if (!runs_.empty() && runs_.back().second == seconds) {
        ++runs_.back().first;
    } else {
        runs_.emplace_back(1, seconds);
    }
    now_ += seconds;
    ++frames_;
    if (hash_every_ <= 0 || frames_ % hash_every_ != 0) {
        return;
    }
    const StateDigest digest = state_digest(engine, &store);
    json changed = json::object();
    std::unordered_map<std::string, std::string> items;
    items.reserve(digest.items.size());
    for (const StateItem& item : digest.items) {
        std::string key = item.object + '\n' + item.part;
        std::string hash = item_hash_text(item.hash);
        auto last = last_items_.find(key);
        if (last == last_items_.end() || last->second != hash) {
            changed[item.object][item.part] = hash;
        }
        if (last != last_items_.end()) {
            last_items_.erase(last);
        }
        items.emplace(std::move(key), std::move(hash));
    }
    for (const auto& [key, hash] : last_items_) {  // gone since the last check
        const std::size_t split = key.find('\n');
        changed[key.substr(0, split)][key.substr(split + 1)] = nullptr;
    }
    last_items_ = std::move(items);
    checks_.push_back(
        {{"frame", frames_}, {"hash", hash_text(digest.total())}, {"changed", std::move(changed)}});
}

json InputRecording::script() const {
    json runs = json::array();
    for (const auto& [count, seconds] : runs_) {
        runs.push_back({count, seconds});
    }
    json script = {{"recording", header_}, {"start", start_},     {"frame_times", std::move(runs)},
                   {"until", now_},        {"actions", actions_}, {"hash_checks", checks_}};
    return script;
}

}  // namespace triform
