/*
 * Turns raw finger, mouse, wheel and key events into the state a game reads for one frame. The
 * feeding calls change what is held at once and set flags beside it; begin_frame() then builds the
 * touch lists from the fingers, copies the button and key flags into the per-frame arrays and
 * clears them. An emulated touch goes through the same finger functions as a real one, with
 * inner_events_ raised so the observer does not hear of it. Shields have to be added before
 * begin_frame(), which applies them and then drops them.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace triform {
namespace {

// Indexed by a Key's number, so the order has to match the enum. A key added to the enum without a
// name here still compiles and gets an empty name; one name too many does not compile.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Escape", "Z", "Space", "Left", "Right", "Up", "Down", "W", "A", "S", "D", "F1", "F2", "F12"};

// Mouse axes read movement in pixels scaled down, about what a desktop player expects.
constexpr float kMouseAxisScale = 0.1f;

}  // namespace

// The match is exact, case included, and `out` keeps its old value when nothing matches.
bool key_from_name(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

// The key has to be a real one: Key::Count would index one past the last name.
std::string_view key_name(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

namespace {

// In the order of RuntimePlatform, since both lookups below cast between the enum and the index.
constexpr std::array<std::string_view, 4> kPlatformNames = {"Desktop", "Android", "IPhone",
                                                            "Headless"};

}  // namespace

std::string_view platform_name(RuntimePlatform platform) {
    return kPlatformNames[static_cast<std::size_t>(platform)];
}

bool platform_from_name(std::string_view name, RuntimePlatform& out) {
    for (std::size_t i = 0; i < kPlatformNames.size(); ++i) {
        if (kPlatformNames[i] == name) {
            out = static_cast<RuntimePlatform>(i);
            return true;
        }
    }
    return false;
}

SafeAreaInsets typical_phone_insets(glm::ivec2 size) {
    const float width = static_cast<float>(size.x);
    const float height = static_cast<float>(size.y);
    // The height is tested first so a zero height never divides. 2400x1080 gives 2.22 and counts
    // as notched; 1920x1080 gives 1.78 and does not.
    const bool notched = size.y > 0 && width / height >= 2.0f;
    // For 2400x1080 each side gets 96 pixels and the bottom 22 (21.6 rounded); 1920x1080 gets 38
    // and 22.
    const float side = std::round(width * (notched ? 0.04f : 0.02f));
    return {side, side, std::round(height * 0.02f), 0.0f};
}

// Held state changes as events arrive, while the down and up arrays change only in begin_frame().
// In all three readers the range test comes first, so an index outside 0..2 reads false and never
// reaches the array.
bool Input::mouse_button(int button) const {
    return button >= 0 && button < kButtons && buttons_[static_cast<std::size_t>(button)];
}
bool Input::mouse_button_down(int button) const {
    return button >= 0 && button < kButtons && buttons_down_[static_cast<std::size_t>(button)];
}
bool Input::mouse_button_up(int button) const {
    return button >= 0 && button < kButtons && buttons_up_[static_cast<std::size_t>(button)];
}

float Input::axis(std::string_view name) const {
    if (name == "Horizontal") {
        // Opposite directions cancel to 0, and two keys for the same direction still give 1, not
        // 2.
        return (key(Key::Right) || key(Key::D) ? 1.0f : 0.0f) -
               (key(Key::Left) || key(Key::A) ? 1.0f : 0.0f);
    }
    if (name == "Vertical") {
        return (key(Key::Up) || key(Key::W) ? 1.0f : 0.0f) -
               (key(Key::Down) || key(Key::S) ? 1.0f : 0.0f);
    }
    if (name == "Mouse X") {
        // The delta is worked out once in begin_frame(), so it holds still for the whole frame: 30
        // pixels of movement read as 3.
        return mouse_delta_.x * kMouseAxisScale;
    }
    if (name == "Mouse Y") {
        return mouse_delta_.y * kMouseAxisScale;
    }
    return 0.0f;
}

// Callers notify before they change anything, so an observer that reads this object from its
// callback sees the state as it was before the event.
void Input::notify(const InputEvent& event) const {
    if (observer_ && inner_events_ == 0) {
        observer_(event);
    }
}

void Input::set_screen_size(glm::ivec2 size) {
    if (size != screen_size_) {
        notify({InputEvent::Kind::ScreenSize, 0, glm::vec2(size), false});
    }
    screen_size_ = size;
}

void Input::set_safe_area_insets(const SafeAreaInsets& insets) {
    // While the typical insets are on, safe_area_insets_ is stored but not read, so leaving that
    // mode counts as a change even when the new insets equal the stored ones.
    if (typical_phone_safe_area_ || insets != safe_area_insets_) {
        InputEvent event{InputEvent::Kind::SafeArea, 0, glm::vec2(0.0f), false};
        event.insets = insets;
        notify(event);
    }
    safe_area_insets_ = insets;
    typical_phone_safe_area_ = false;
}

void Input::set_typical_phone_safe_area() {
    if (!typical_phone_safe_area_) {
        notify({InputEvent::Kind::SafeArea, 0, glm::vec2(0.0f), true});
    }
    typical_phone_safe_area_ = true;
}

Input::Finger* Input::find_finger(int id) {
    for (Finger& f : fingers_) {
        // A lifted finger stays listed until the next begin_frame(). Skipping it lets the same id
        // go down again in that time as a new entry, without reviving the touch that ended.
        if (f.id == id && !f.up_event) {
            return &f;
        }
    }
    return nullptr;
}

void Input::finger_down(int finger_id, glm::vec2 position) {
    notify({InputEvent::Kind::FingerDown, finger_id, position, true});
    if (Finger* existing = find_finger(finger_id)) {
        existing->position = position;  // a repeated down: treat as a move
        return;
    }
    // Position and reported start out equal. The one true flag is down_event, which begin_frame()
    // reads and clears.
    fingers_.push_back({finger_id, position, position, true, false, false, false});
}

void Input::finger_move(int finger_id, glm::vec2 position) {
    notify({InputEvent::Kind::FingerMove, finger_id, position, true});
    if (Finger* f = find_finger(finger_id)) {
        f->position = position;
    }
}

void Input::finger_up(int finger_id, glm::vec2 position) {
    notify({InputEvent::Kind::FingerUp, finger_id, position, false});
    if (Finger* f = find_finger(finger_id)) {
        f->position = position;
        // Only marked, not erased: begin_frame() still needs the entry to report the end of the
        // touch.
        f->up_event = true;
    }
}

void Input::finger_cancel(int finger_id) {
    notify({InputEvent::Kind::FingerCancel, finger_id, glm::vec2(0.0f), false});
    if (Finger* f = find_finger(finger_id)) {
        f->up_event = true;
        // A cancel carries no position, so the touch ends where the finger was last seen.
        f->cancelled = true;
    }
}

void Input::mouse_move(glm::vec2 position) {
    notify({InputEvent::Kind::MouseMove, 0, position, false});
    mouse_position_ = position;
    // Raised after the mouse event's own notify(), so the observer gets the mouse move but not the
    // finger moves that follow from it.
    ++inner_events_;
    if (mouse_emulates_touch_) {
        if (buttons_[0]) {
            finger_move(kMouseFinger, position);
        }
        if (buttons_[1]) {
            finger_move(kSecondMouseFinger, position);
            finger_move(kMirroredMouseFinger, 2.0f * pinch_centre_ - position);
        }
    }
    --inner_events_;
}

void Input::mouse_button_event(int button, bool down) {
    if (button < 0 || button >= kButtons) {
        return;
    }
    const auto b = static_cast<std::size_t>(button);
    // A repeat of the current state is dropped before it is reported, so holding a button gives
    // one press.
    if (buttons_[b] == down) {
        return;
    }
    notify({InputEvent::Kind::MouseButton, button, mouse_position_, down});
    ++inner_events_;
    // The pressed and released flags are separate, so a click shorter than a frame shows as both
    // down and up in that frame, though mouse_button() already reads false.
    buttons_[b] = down;
    (down ? buttons_pressed_event_ : buttons_released_event_)[b] = true;
    if (mouse_emulates_touch_ && button == 0) {
        if (down) {
            finger_down(kMouseFinger, mouse_position_);
        } else {
            finger_up(kMouseFinger, mouse_position_);
        }
    } else if (mouse_emulates_touch_ && button == 1) {
        if (down) {
            // The centre stays put for the whole drag. Pressed at x 500, it is 440 and the
            // mirrored finger lands at 380; dragging to 520 moves the mirror to 360, and the gap
            // grows from 120 to 160.
            pinch_centre_ = mouse_position_ - glm::vec2(kPinchHalfGap, 0.0f);
            // If a wheel pinch still holds these two ids, finger_down() moves its fingers here
            // instead of adding more.
            finger_down(kSecondMouseFinger, mouse_position_);
            finger_down(kMirroredMouseFinger, 2.0f * pinch_centre_ - mouse_position_);
        } else {
            finger_up(kSecondMouseFinger, mouse_position_);
            finger_up(kMirroredMouseFinger, 2.0f * pinch_centre_ - mouse_position_);
        }
    }
    --inner_events_;
}

void Input::mouse_wheel(float notches) {
    // A NaN or infinity would stay in the running sum and spoil the finger positions worked out
    // from it.
    if (!std::isfinite(notches) || notches == 0.0f) {
        return;
    }
    notify({InputEvent::Kind::MouseWheel, 0, {notches, 0.0f}, false});
    // The event has been reported by now even if its notches are dropped here.
    if (mouse_emulates_touch_ && !buttons_[1]) {
        wheel_notches_ += notches;
    }
}

void Input::step_wheel_pinch() {
    // The wheel's fingers follow from its notches: a recording holds the notches alone.
    ++inner_events_;
    // The step has an early return; calling it from here lowers the count again on that path too.
    step_wheel_fingers();
    --inner_events_;
}

// Moves the wheel pinch on by one step per begin_frame(). One notch up puts the fingers 60 pixels
// either side of the centre, then 80, then lifts them. Notches that keep coming keep the pinch
// open; the first frame without any ends it.
void Input::step_wheel_fingers() {
    auto place = [this](bool down) {
        const glm::vec2 half(wheel_half_gap_, 0.0f);
        if (down) {
            finger_down(kSecondMouseFinger, wheel_centre_ + half);
            finger_down(kMirroredMouseFinger, wheel_centre_ - half);
        } else {
            finger_move(kSecondMouseFinger, wheel_centre_ + half);
            finger_move(kMirroredMouseFinger, wheel_centre_ - half);
        }
    };
    if (buttons_[1]) {
        wheel_pinch_ = WheelPinch::Idle;  // the second button took the fingers over
        wheel_notches_ = 0.0f;
        return;
    }
    switch (wheel_pinch_) {
        case WheelPinch::Idle:
            // The fingers go down this frame; the notches turned so far move them the next.
            if (wheel_notches_ != 0.0f) {
                // Taken once as the pinch starts, so moving the mouse afterwards does not drag the
                // fingers along.
                wheel_centre_ = mouse_position_;
                wheel_half_gap_ = kPinchHalfGap;
                // The notches are left in place here: clearing them would make the next step lift
                // the fingers without having moved them.
                place(true);
                wheel_pinch_ = WheelPinch::Down;
            }
            break;
        case WheelPinch::Down:
        case WheelPinch::Moved:
            if (wheel_notches_ != 0.0f) {
                // Never closer than a few pixels, so the pinch never flips over.
                wheel_half_gap_ =
                    std::max(wheel_half_gap_ + wheel_notches_ * kWheelPinchPixels, 4.0f);
                wheel_notches_ = 0.0f;
                place(false);
                wheel_pinch_ = WheelPinch::Moved;
            } else {
                // Lifted where they were last placed, so the end of the touch adds no movement of
                // its own.
                finger_up(kSecondMouseFinger, wheel_centre_ + glm::vec2(wheel_half_gap_, 0.0f));
                finger_up(kMirroredMouseFinger, wheel_centre_ - glm::vec2(wheel_half_gap_, 0.0f));
                wheel_pinch_ = WheelPinch::Idle;
            }
            break;
    }
}

void Input::key_event(Key key, bool down) {
    const std::size_t k = index(key);
    // Repeated downs for a held key stop here, so key_down() is true for one frame per press.
    if (keys_[k] == down) {
        return;
    }
    notify({InputEvent::Kind::Key, static_cast<int>(key), glm::vec2(0.0f), down});
    keys_[k] = down;
    (down ? key_pressed_event_ : key_released_event_)[k] = true;
}

// Clears the held state itself, so a button or key release that arrives later finds nothing held
// and is ignored.
void Input::release_all() {
    notify({InputEvent::Kind::ReleaseAll, 0, glm::vec2(0.0f), false});
    for (Finger& f : fingers_) {
        // A finger that had already lifted keeps its own ending and is not turned into a cancelled
        // one.
        if (!f.up_event) {
            f.up_event = true;
            f.cancelled = true;
        }
    }
    for (int b = 0; b < kButtons; ++b) {
        if (buttons_[static_cast<std::size_t>(b)]) {
            buttons_[static_cast<std::size_t>(b)] = false;
            // The release flag lets the game see an ordinary button up in the next frame.
            buttons_released_event_[static_cast<std::size_t>(b)] = true;
        }
    }
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (keys_[k]) {
            keys_[k] = false;
            key_released_event_[k] = true;
        }
    }
}

HeldInput Input::held() const {
    HeldInput out;
    out.mouse = mouse_position_;
    out.pinch_centre = pinch_centre_;
    for (int b = 0; b < kButtons; ++b) {
        if (buttons_[static_cast<std::size_t>(b)]) {
            out.buttons.push_back(b);
        }
    }
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (keys_[k]) {
            out.keys.push_back(static_cast<Key>(k));
        }
    }
    for (const Finger& f : fingers_) {
        if (!f.up_event) {
            out.fingers.emplace_back(f.id, f.position);
        }
    }
    return out;
}

void Input::restore_held(const HeldInput& held) {
    mouse_position_ = held.mouse;
    // Set to the same point as the mouse, so the next begin_frame() sees no jump from the old
    // position.
    mouse_last_frame_ = held.mouse;
    mouse_delta_ = glm::vec2(0.0f);
    pinch_centre_ = held.pinch_centre;
    buttons_ = {};
    buttons_pressed_event_ = {};
    buttons_released_event_ = {};
    // Set directly and not through mouse_button_event(), which would flag a press and put down
    // emulated fingers; those come from held.fingers below.
    for (int b : held.buttons) {
        if (b >= 0 && b < kButtons) {
            buttons_[static_cast<std::size_t>(b)] = true;
        }
    }
    keys_ = {};
    key_pressed_event_ = {};
    key_released_event_ = {};
    for (Key k : held.keys) {
        if (index(k) < keys_.size()) {
            keys_[index(k)] = true;
        }
    }
    fingers_.clear();
    for (const auto& [id, at] : held.fingers) {
        // With down_event false, the next frame reports the finger as Stationary and not as Began.
        fingers_.push_back({id, at, at, false, false, false, false});
    }
}

void Input::add_touch_shield(glm::vec2 min, glm::vec2 size) {
    shields_.push_back({min, min + size});
}

bool Input::shielded(glm::vec2 position) const {
    // Edges are inside, as a button's are.
    return std::any_of(shields_.begin(), shields_.end(), [&](const Shield& s) {
        return position.x >= s.min.x && position.y >= s.min.y && position.x <= s.max.x &&
               position.y <= s.max.y;
    });
}

void Input::begin_frame() {
    // Runs before the fingers are read, so the wheel's downs, moves and lifts show in this same
    // frame.
    step_wheel_pinch();
    // Touches that ended last frame leave the list now.
    touches_.clear();
    claimed_touches_.clear();
    for (Finger& f : fingers_) {
        // Decided only in the frame the finger goes down. The flag then stays with it, so sliding
        // onto or off a shield does not move a touch from one list to the other.
        if (f.down_event && shielded(f.position)) {
            f.claimed = true;
        }
        Touch t;
        t.finger_id = f.id;
        t.position = f.position;
        // A new finger may have moved since it went down; its first touch still reports no
        // movement.
        t.delta = f.down_event ? glm::vec2(0.0f) : f.position - f.reported;
        // Lifting outranks moving: a finger that did both since the last frame reads as ended,
        // with the movement still in its delta.
        if (f.up_event) {
            t.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (f.down_event) {
            t.phase = TouchPhase::Began;
        } else if (t.delta != glm::vec2(0.0f)) {
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        (f.claimed ? claimed_touches_ : touches_).push_back(t);
        // Updated only after the delta has been taken from the old value.
        f.reported = f.position;
        f.down_event = false;
    }
    // Erased after the loop, so each lifted finger gets one last touch.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return f.up_event; }),
                   fingers_.end());
    shields_.clear();

    // Copied and then cleared, so a press or release shows for exactly one frame.
    buttons_down_ = buttons_pressed_event_;
    buttons_up_ = buttons_released_event_;
    buttons_pressed_event_ = {};
    buttons_released_event_ = {};
    keys_down_ = key_pressed_event_;
    keys_up_ = key_released_event_;
    key_pressed_event_ = {};
    key_released_event_ = {};
    // Covers all mouse moves since the last frame, and has to be taken before the next line
    // overwrites the old position.
    mouse_delta_ = mouse_position_ - mouse_last_frame_;
    mouse_last_frame_ = mouse_position_;
}

}  // namespace triform
