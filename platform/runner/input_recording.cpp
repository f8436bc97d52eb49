/*
 * Turns a running game into a JSON script that can be replayed, and puts such a script's starting
 * state back. InputRecording::begin() takes a snapshot of the clock, class-wide fields, store and
 * input; add_event() then stamps events with the time summed so far, while frame_stepped() adds
 * each frame's length and, at an interval, a hash check listing only what changed since the last
 * one. Scene starts get marks of their own, which become the new base for those changes. script()
 * gathers everything into one object and recording_text() lays it out. For a replay,
 * scene_starts_fit() must accept the marks before compare_scene_start() reads one, because the
 * latter indexes them unchecked.
 */
#include "platform/runner/input_recording.h"

#include <fmt/format.h>

#include <algorithm>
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

// JSON keeps the floats as doubles, so reading them back as float gives the same pixel.
json pixel_fields(json action, glm::vec2 at) {
    action["x"] = at.x;
    action["y"] = at.y;
    return action;
}

// The words are those the "touch" action accepts. event_action() calls this for down, move and up
// only and writes the cancel itself.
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

// apply_recording_start() reads these same keys back.
json clock_json(const GameTime& time) {
    return {{"frame", time.frame},
            {"time", time.time},
            {"unscaled_time", time.unscaled_time},
            {"fixed_time", time.fixed_time},
            {"time_scale", time.time_scale}};
}

// Keys have the form "Type.field", which apply_recording_start() splits at the first dot.
// Read-only fields are left out because it refuses them, and read() gets null since a static field
// belongs to no instance.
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

// The JSON type keeps the kind of value: the int 7 returns through set_int(), the text "7" through
// set_string(). The else branch relies on the variant holding nothing but int and string; a third
// type would make std::get throw.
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

// The order left, right, bottom, top is shared with read_safe_area() and the "safe_area" action.
json insets_json(const SafeAreaInsets& insets) {
    return {insets.left, insets.right, insets.bottom, insets.top};
}

// The phone preset is written by name, so a replay selects the preset again rather than fixed
// insets.
json safe_area_json(const Input& input) {
    return input.typical_phone_safe_area() ? json("phone") : insets_json(input.safe_area_insets());
}

// The counterpart of read_held(): keys go by name, and each finger becomes [id, x, y].
json held_json(const HeldInput& held) {
    json keys = json::array();
    for (Key key : held.keys) {
        keys.push_back(std::string(key_name(key)));
    }
    json fingers = json::array();
    for (const auto& [id, at] : held.fingers) {
        fingers.push_back({id, at.x, at.y});
    }
    return {{"mouse", {held.mouse.x, held.mouse.y}},
            {"pinch_centre", {held.pinch_centre.x, held.pinch_centre.y}},
            {"buttons", held.buttons},
            {"keys", std::move(keys)},
            {"fingers", std::move(fingers)}};
}

// Class-wide references name objects of a scene; at a scene's start there are none.
class NoObjects : public RefContext {
  public:
    // Null clears the reference and succeeds; any other value is an error, which stops
    // apply_recording_start() at that field.
    bool resolve(const json& value, ObjectRef& out, std::string& error) const override {
        if (value.is_null()) {
            out = {};
            return true;
        }
        error = "no objects exist before the scene starts";
        return false;
    }
    // Says yes to any name, so template names are not checked here.
    bool template_exists(std::string_view) const override { return true; }
};

// The type test comes first because get<double>() throws on anything that is not a number.
bool finite_number(const json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

// The bound is inclusive and the same on both sides of zero, so positions outside the window can
// pass.
bool pixel_fits(const json& value) {
    return finite_number(value) && std::abs(value.get<double>()) <= RunnerLimits::kMaxPixels;
}

bool point_fits(const json& value) {
    return value.is_array() && value.size() == 2 && pixel_fits(value[0]) && pixel_fits(value[1]);
}

// "safe_area": "phone", or [left, right, bottom, top] pixels.
bool read_safe_area(const json& value, Input& input, std::string& error) {
    // Comparing a list or number with the text is simply false, so other values fall through to
    // the inset check.
    if (value == "phone") {
        input.set_typical_phone_safe_area();
        return true;
    }
    // Once `fits` is false the loop stops, so no element of a wrong-sized value is touched.
    bool fits = value.is_array() && value.size() == 4;
    for (std::size_t i = 0; fits && i < 4; ++i) {
        fits = finite_number(value[i]) && value[i].get<double>() >= 0 &&
               value[i].get<double>() <= RunnerLimits::kMaxScreenPixels;
    }
    if (!fits) {
        error = fmt::format(
            "start.safe_area: expected \"phone\" or [left, right, bottom, top] from 0 to {} pixels",
            RunnerLimits::kMaxScreenPixels);
        return false;
    }
    input.set_safe_area_insets({value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                value[3].get<float>()});
    return true;
}

// "held": {"mouse": [x, y], "pinch_centre": [x, y], "buttons": [0, ...], "keys": ["W", ...],
// "fingers": [[id, x, y], ...]}.
bool read_held(const json& value, HeldInput& held, std::string& error) {
    if (!value.is_object()) {
        error =
            "start.held: expected {\"mouse\": [x, y], \"buttons\": [...], \"keys\": [...], "
            "\"fingers\": [[id, x, y], ...]}";
        return false;
    }
    // Both points are optional, but one that is present must be valid; the reads below count on
    // this check and use (0, 0) for a missing one.
    for (const char* name : {"mouse", "pinch_centre"}) {
        if (value.contains(name) && !point_fits(value[name])) {
            error = fmt::format("start.held.{}: expected [x, y] from -{:g} to {:g} pixels", name,
                                RunnerLimits::kMaxPixels, RunnerLimits::kMaxPixels);
            return false;
        }
    }
    held.mouse = value.contains("mouse")
                     ? glm::vec2(value["mouse"][0].get<float>(), value["mouse"][1].get<float>())
                     : glm::vec2(0.0f);
    held.pinch_centre = value.contains("pinch_centre")
                            ? glm::vec2(value["pinch_centre"][0].get<float>(),
                                        value["pinch_centre"][1].get<float>())
                            : glm::vec2(0.0f);
    // A missing list means nothing is held. The range is tested as long long before the value is
    // narrowed to int, so a huge number is refused instead of wrapping into a valid button. On an
    // error `held` may be partly filled, and the caller must drop it.
    for (const json& button : value.value("buttons", json::array())) {
        if (!button.is_number_integer() || button.get<long long>() < 0 ||
            button.get<long long>() > RunnerLimits::kMaxMouseButton) {
            error = fmt::format("start.held.buttons: expected button numbers 0 to {}",
                                RunnerLimits::kMaxMouseButton);
            return false;
        }
        held.buttons.push_back(button.get<int>());
    }
    for (const json& name : value.value("keys", json::array())) {
        Key key = Key::Escape;
        if (!name.is_string() || !key_from_name(name.get<std::string>(), key)) {
            error = "start.held.keys: unknown key " + name.dump();
            return false;
        }
        held.keys.push_back(key);
    }
    // The size test comes before the indexing, and the id is checked in full before get<int>()
    // narrows it.
    for (const json& finger : value.value("fingers", json::array())) {
        const bool fits = finger.is_array() && finger.size() == 3 &&
                          finger[0].is_number_integer() && finger[0].get<long long>() >= 0 &&
                          finger[0].get<long long>() <= RunnerLimits::kMaxFinger &&
                          pixel_fits(finger[1]) && pixel_fits(finger[2]);
        if (!fits) {
            error = fmt::format("start.held.fingers: expected [finger 0 to {}, x, y] each",
                                RunnerLimits::kMaxFinger);
            return false;
        }
        held.fingers.emplace_back(finger[0].get<int>(),
                                  glm::vec2(finger[1].get<float>(), finger[2].get<float>()));
    }
    return true;
}

// The newline separates the two names, and readers split at the first one, so an object name must
// not contain a newline; a part may.
std::string item_key(const StateItem& item) {
    return item.object + '\n' + item.part;
}

}  // namespace

// Items of scene objects are not listed one by one but covered by the single "objects" hash. The
// rest are listed under object and part, so a difference among them can be named.
json scene_start_mark(const StateDigest& digest, long frame, const std::string& scene) {
    json items = json::object();
    for (const StateItem& item : digest.items) {
        if (!is_object_item(item)) {
            items[item.object][item.part] = item_hash_text(item.hash);
        }
    }
    return {{"frame", frame},
            {"scene", scene},
            {"objects", hash_text(digest.objects_total())},
            {"items", std::move(items)}};
}

// Returns an empty string when the replay's scene start matches, otherwise a description of one
// difference. In either case `items` ends up with the recording's hashes rather than the replay's.
// For example, with A and B recorded and A and C replayed, the text reports C as not in the
// recording, while `items` holds A and B.
std::string compare_scene_start(const json& mark, const StateDigest& digest, ItemHashes& items) {
    ItemHashes recorded;
    for (const auto& [object, parts] : mark["items"].items()) {
        for (const auto& [part, hash] : parts.items()) {
            recorded[object + '\n' + part] = hash.get<std::string>();
        }
    }
    items.clear();
    std::string where;
    for (const StateItem& item : digest.items) {
        const std::string key = item_key(item);
        const std::string hash = item_hash_text(item.hash);
        if (is_object_item(item)) {
            items[key] = hash;  // built from the same content: the recording's too
            continue;
        }
        const auto found = recorded.find(key);
        // The recording had no such item, so it is reported but kept out of `items`.
        if (found == recorded.end()) {
            if (where.empty()) {
                where = fmt::format("'{}' {}: not in the recording (replayed {})", item.object,
                                    item.part, item.value);
            }
            continue;
        }
        // Only the first difference in digest order is described, but the loop has to run on to
        // fill `items`.
        if (found->second != hash && where.empty()) {
            where = fmt::format("'{}' {}: replayed {}", item.object, item.part, item.value);
        }
        // The recorded hash is taken even where the replay differs. Erasing the entry means that
        // `recorded` ends up with just the items the replay lacks.
        items[key] = found->second;
        recorded.erase(found);
    }
    // Reached with no earlier difference. The smallest key is picked so that the message does not
    // depend on the map's iteration order.
    if (where.empty() && !recorded.empty()) {
        std::string first = recorded.begin()->first;
        for (const auto& [key, hash] : recorded) {
            first = std::min(first, key);
        }
        const std::size_t split = first.find('\n');
        where = fmt::format("'{}' {}: recorded but not in the replay", first.substr(0, split),
                            first.substr(split + 1));
    }
    // Items absent from the replay were still part of the recorded state, so they are added too.
    for (const auto& [key, hash] : recorded) {
        items[key] = hash;
    }
    // Checked last because one hash over all objects can only name the scene, while the item
    // differences above are more precise.
    if (where.empty() && hash_text(digest.objects_total()) != mark["objects"]) {
        where = fmt::format("the objects of scene '{}' were built otherwise (other content?)",
                            mark["scene"].get<std::string>());
    }
    return where;
}

// Checks the whole shape that compare_scene_start() takes for granted, down to each hash being a
// string, and names the index of the first bad mark.
bool scene_starts_fit(const json& marks, std::string& error) {
    if (!marks.is_array()) {
        error = "scene_starts: expected a list";
        return false;
    }
    // Starting from 0 rules out negative frames. Equal frames may follow each other: 0, 40, 40
    // passes, while 0, 40, 39 fails at index 2.
    long long last = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const json& m = marks[i];
        // Each contains() must stand before the lookup of its key, because operator[] on a const
        // object has undefined behaviour when the key is missing.
        bool fits =
            m.is_object() && m.contains("frame") && m["frame"].is_number_integer() &&
            m["frame"].get<long long>() >= last &&
            m["frame"].get<long long>() <= static_cast<long long>(RunnerLimits::kMaxFrames) &&
            m.contains("scene") && m["scene"].is_string() && m.contains("objects") &&
            m["objects"].is_string() && m.contains("items") && m["items"].is_object();
        // `fits` is tested before the iterators are compared. When it is false, `parts` comes from
        // `m` and not from its items, and the library throws if iterators of different containers
        // are compared.
        for (auto parts = fits ? m["items"].begin() : m.end(); fits && parts != m["items"].end();
             ++parts) {
            fits = parts->is_object();
            // The same guard one level down: a value that is not an object skips the loop and is
            // reported below.
            for (auto hash = fits ? parts->begin() : parts->end(); fits && hash != parts->end();
                 ++hash) {
                fits = hash->is_string();
            }
        }
        if (!fits) {
            error = fmt::format(
                "scene_starts[{}]: expected {{\"frame\": a frame from the last start's on, "
                "\"scene\": name, \"objects\": hash, \"items\": {{object: {{part: hash}}}}}}",
                i);
            return false;
        }
        last = m["frame"].get<long long>();
    }
    return true;
}

// Every section is optional and is applied as soon as it has been checked. A false return can
// therefore leave earlier sections in place, and the caller should not start the replay. The
// "seed" that begin() writes is not read here.
bool apply_recording_start(const json& start, Engine& engine, Input& input, KeyValueStore& store,
                           std::string& error) {
    if (!start.is_object()) {
        error = "start: expected {\"clock\": ..., \"class_wide\": ..., \"store\": ...}";
        return false;
    }
    if (start.contains("clock")) {
        const json& clock = start["clock"];
        GameTime& time = engine.time();
        // All four times, and the frame below, are checked before the engine's clock is touched,
        // so a bad clock changes nothing. A clock that is not an object is reported under "time",
        // the first name tried.
        for (const char* name : {"time", "unscaled_time", "fixed_time", "time_scale"}) {
            if (!clock.is_object() || !finite_number(clock.value(name, json(0.0))) ||
                clock.value(name, 0.0) < 0 || clock.value(name, 0.0) > RunnerLimits::kMaxSeconds) {
                error = fmt::format("start.clock.{}: expected seconds from 0 to {:g}", name,
                                    RunnerLimits::kMaxSeconds);
                return false;
            }
        }
        // A missing frame counts as 0. A number written with a fraction, even 3.0, is not an
        // integer to the JSON library and is refused.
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
        // A clock without time_scale runs at 1; the 0.0 default above serves only the range check.
        engine.set_time_scale(clock.value("time_scale", 1.0f));
    }
    if (start.contains("class_wide")) {
        if (!start["class_wide"].is_object()) {
            error = "start.class_wide: expected {\"Type.field\": value, ...}";
            return false;
        }
        NoObjects refs;
        for (const auto& [name, value] : start["class_wide"].items()) {
            // A name without a dot, an unknown type and an unknown field all end as a null field,
            // so one test below covers them together with instance and read-only fields.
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
            // No instance is passed since the field is static, and `refs` lets object references
            // through only when they are null.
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
            // The JSON type picks the setter. The range is tested before narrowing, so 3000000000
            // is an error and not a wrapped int. Keys already in the store that the script does
            // not list stay as they are.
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
        // The size is tested before the elements, and zero is refused, so width and height are at
        // least 1.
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
        // Only a starting value; an unknown name returns before it is used.
        RuntimePlatform platform = RuntimePlatform::Headless;
        if (!name.is_string() || !platform_from_name(name.get<std::string>(), platform)) {
            error =
                "start.platform: expected \"Desktop\", \"Android\", \"IPhone\" or "
                "\"Headless\"";
            return false;
        }
        input.set_platform(platform);
    }
    if (start.contains("safe_area") && !read_safe_area(start["safe_area"], input, error)) {
        return false;
    }
    if (start.contains("held")) {
        // Read into a local first, so that a malformed entry leaves the input's held state
        // untouched.
        HeldInput held;
        if (!read_held(start["held"], held, error)) {
            return false;
        }
        input.restore_held(held);
    }
    return true;
}

// Puts each entry of the three named lists on a line of its own and every other value on a single
// line after its key. The result is still plain JSON, so line breaks carry no meaning when it is
// read.
std::string recording_text(const json& script) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : script.items()) {
        // The separator goes before each key, which leaves no comma after the last one.
        out += first ? "\n" : ",\n";
        first = false;
        out += json(key).dump() + ": ";
        if (value.is_array() &&
            (key == "actions" || key == "hash_checks" || key == "scene_starts")) {
            out += "[";
            for (std::size_t i = 0; i < value.size(); ++i) {
                out += (i == 0 ? "\n  " : ",\n  ") + value[i].dump();
            }
            // An empty list closes at once as [] instead of leaving a blank line.
            out += value.empty() ? "]" : "\n]";
        } else {
            out += value.dump();
        }
    }
    return out + "\n}\n";
}

// Translates an input event into the runner action that causes it again; the names and fields must
// match what the handlers in input_commands.cpp read. `at` is in seconds from the start of the
// recording.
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
        // Written without x and y, which the "touch" action does not read for a cancel.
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
            // No position is written, so the replayed press happens wherever the earlier moves
            // left the mouse.
            action["button"] = event.id;
            action["down"] = event.down;
            return action;
        case InputEvent::Kind::MouseWheel:
            action["do"] = "wheel";
            // The wheel's amount travels in the x part of the event's position.
            action["notches"] = event.position.x;
            return action;
        case InputEvent::Kind::Key:
            action["do"] = "key";
            // For key events the id holds the Key value; the script stores its name, which the
            // "key" action looks up.
            action["key"] = std::string(key_name(static_cast<Key>(event.id)));
            action["down"] = event.down;
            return action;
        case InputEvent::Kind::ReleaseAll:
            action["do"] = "release_all";
            return action;
        case InputEvent::Kind::ScreenSize:
            action["do"] = "screen";
            // The size travels as a float pair and is cast back because the "screen" action reads
            // whole numbers.
            action["width"] = static_cast<int>(event.position.x);
            action["height"] = static_cast<int>(event.position.y);
            return action;
        case InputEvent::Kind::SafeArea:
            action["do"] = "safe_area";
            // For this kind of event `down` tells the phone preset from explicit insets.
            if (event.down) {
                action["phone"] = true;
            } else {
                action["insets"] = insets_json(event.insets);
            }
            return action;
        // Not a real event; it would give an action with a time and no "do".
        case InputEvent::Kind::Count:
            break;
    }
    return action;
}

// Can be called again: it resets the counters and lists, so nothing of an earlier recording
// remains. A `hash_every` of 0 or less turns the periodic checks off, but scene starts are still
// marked.
void InputRecording::begin(const std::string& scene, const Engine& engine,
                           const KeyValueStore& store, const Input& input,
                           const RecordingIdentity& identity, long hash_every) {
    started_ = true;
    header_ = {
        {"scene", scene}, {"version", identity.version}, {"content_hash", identity.content_hash}};
    // Taken before any event is recorded. apply_recording_start() reads these sections by the same
    // names, apart from the seed.
    start_ = {{"clock", clock_json(engine.time())},
              {"class_wide", class_wide_fields()},
              {"store", store_values(store)},
              {"screen", {input.screen_size().x, input.screen_size().y}},
              {"platform", std::string(platform_name(input.platform()))},
              {"safe_area", safe_area_json(input)},
              {"held", held_json(input.held())},
              {"seed", identity.seed}};
    hash_every_ = hash_every;
    // Lets frame_stepped() recognise the frame in which the recording began, which must not count
    // as a recorded one.
    begun_in_frame_ = engine.time().frame;
    first_scene_due_ = true;
    scene_start_due_ = false;
    frames_ = 0;
    now_ = 0.0;
    runs_.clear();
    events_.clear();
    checks_.clear();
    scene_starts_.clear();
    last_items_.clear();
}

// A load is only noted here, and frame_stepped() marks it once the frame is over. The first scene
// is left to scene_ready(), so it is not marked twice.
void InputRecording::scene_loading() {
    if (started_ && !first_scene_due_) {
        scene_start_due_ = true;
    }
}

// Acts once after each begin(). The caller or frame_stepped() may get here first; later calls do
// nothing.
void InputRecording::scene_ready(const Engine& engine, const KeyValueStore& store) {
    if (started_ && first_scene_due_) {
        first_scene_due_ = false;
        mark_scene_start(engine, store);
    }
}

// The mark leaves out the items of scene objects, but last_items_ takes them all. The next check
// then lists only changes since this start, and compare_scene_start() fills its own map on the
// same basis.
void InputRecording::mark_scene_start(const Engine& engine, const KeyValueStore& store) {
    const StateDigest digest = state_digest(engine, &store);
    scene_starts_.push_back(scene_start_mark(digest, frames_, engine.active_scene_name()));
    last_items_.clear();
    for (const StateItem& item : digest.items) {
        last_items_[item_key(item)] = item_hash_text(item.hash);
    }
}

// now_ is the sum of the finished frames, so all events that arrive before the next step share one
// time. After two frames of 0.5 s each, an event is stamped 1.0.
void InputRecording::add_event(const InputEvent& event) {
    if (started_) {
        events_.emplace_back(now_, event);
    }
}

void InputRecording::frame_stepped(const Engine& engine, const KeyValueStore& store) {
    if (!started_) {
        return;
    }
    // This frame adds no time and no count, so the first scene is marked at frame 0.
    if (engine.time().frame == begun_in_frame_) {
        // The recording began as this frame loaded its scene: the scene starts after it.
        scene_ready(engine, store);
        return;
    }
    first_scene_due_ = false;  // a caller that never said: the first check lists every item
    // The runner steps float(seconds): a float read back from its double is the same float.
    const double seconds = static_cast<double>(engine.time().unscaled_delta);
    // Equal neighbouring frames are folded into a run: steps of 0.5, 0.5 and 0.25 become [2, 0.5]
    // and [1, 0.25]. The exact comparison is intended, since any difference in length has to
    // survive for the replay.
    if (!runs_.empty() && runs_.back().second == seconds) {
        ++runs_.back().first;
    } else {
        runs_.emplace_back(1, seconds);
    }
    now_ += seconds;
    ++frames_;
    // Comes after the counter so that the mark carries this frame's number, and before the check
    // so that a check on the same frame is compared with the new scene, not the old one.
    if (scene_start_due_) {
        scene_start_due_ = false;
        mark_scene_start(engine, store);
    }
    // The first test also keeps the remainder from dividing by zero. With 30, checks fall on
    // frames 30, 60, 90 and so on.
    if (hash_every_ <= 0 || frames_ % hash_every_ != 0) {
        return;
    }
    const StateDigest digest = state_digest(engine, &store);
    json changed = json::object();
    ItemHashes items;
    items.reserve(digest.items.size());
    for (const StateItem& item : digest.items) {
        std::string key = item_key(item);
        std::string hash = item_hash_text(item.hash);
        auto last = last_items_.find(key);
        if (last == last_items_.end() || last->second != hash) {
            changed[item.object][item.part] = hash;
        }
        // Erasing every item still present leaves in last_items_ just those that have gone.
        if (last != last_items_.end()) {
            last_items_.erase(last);
        }
        items.emplace(std::move(key), std::move(hash));
    }
    for (const auto& [key, hash] : last_items_) {  // gone since the last check
        const std::size_t split = key.find('\n');
        // Null marks an item as gone. From A and B to an unchanged A and a new C, the check lists
        // C with its hash and B as null.
        changed[key.substr(0, split)][key.substr(split + 1)] = nullptr;
    }
    last_items_ = std::move(items);
    checks_.push_back({frames_, now_, hash_text(digest.total()), std::move(changed)});
}

// Drops checks older than `seconds` from the front, but always keeps the last one. With checks at
// 1, 2 and 3, a limit of 2.5 leaves the one at 3, and so does a limit of 9. Events, frame times
// and scene starts are not shortened, so the script still replays from its beginning.
void InputRecording::forget_checks_before(double seconds) {
    while (checks_.size() >= 2 && checks_.front().at < seconds) {
        Check& next = checks_[1];
        // What the first listed and the next does not still holds at the next, unless a scene
        // started between them (a scene start lists its own state).
        const bool scene_between =
            std::any_of(scene_starts_.begin(), scene_starts_.end(), [&](const json& mark) {
                // A start on the next check's own frame counts as between, because frame_stepped()
                // marks the scene before it makes the check. One on the first check's frame was
                // already taken into account there.
                const long frame = mark["frame"].get<long>();
                return frame > checks_.front().frame && frame <= next.frame;
            });
        if (!scene_between) {
            for (auto& [object, parts] : checks_.front().changed.items()) {
                json& into = next.changed[object];
                for (auto& [part, hash] : parts.items()) {
                    // The later entry wins, including a null for an item that has gone; only parts
                    // it does not mention are carried over.
                    if (!into.contains(part)) {
                        into[part] = std::move(hash);
                    }
                }
            }
        }
        checks_.pop_front();
    }
}

// Reads the recording without ending it, so it can be called while recording goes on; "until" is
// then the time reached so far.
json InputRecording::script(const json& header) const {
    json runs = json::array();
    for (const auto& [count, seconds] : runs_) {
        // Becomes the list [count, seconds]; the JSON library would make a braced pair an object
        // member only if its first element were a string.
        runs.push_back({count, seconds});
    }
    json actions = json::array();
    for (const auto& [at, event] : events_) {
        actions.push_back(event_action(event, at));
    }
    json checks = json::array();
    for (const Check& check : checks_) {
        checks.push_back(
            {{"frame", check.frame}, {"hash", check.hash}, {"changed", check.changed}});
    }
    json made = header_;
    // Entries passed in replace those of the same name from begin().
    made.update(header);
    return {{"recording", std::move(made)},    {"start", start_},
            {"frame_times", std::move(runs)},  {"until", now_},
            {"actions", std::move(actions)},   {"scene_starts", scene_starts_},
            {"hash_checks", std::move(checks)}};
}

}  // namespace triform
