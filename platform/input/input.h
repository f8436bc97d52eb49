#pragma once
// The frame's input as the game reads it: touches, the mouse, keys and named axes.
// A window backend or the headless runner feeds raw events in; begin_frame() turns them
// into this frame's state. Positions are pixels from the bottom-left corner.
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace triform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Escape,  // the back key on phones
    Z,
    Space,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    F1,
    F2,
    F12,
    Count
};

// The key named in a script or setting ("Escape", "Z", "Left", ...); false when unknown.
bool key_from_name(std::string_view name, Key& out);
std::string_view key_name(Key key);

// How far in from each edge of the screen controls must stay, in pixels: the part of the
// screen a notch, a punch-hole camera, rounded corners or a home indicator may cover.
struct SafeAreaInsets {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

// One event as the platform fed it (recordings listen to these): a finger's id, a mouse
// button's index or a Key's number in `id`; a pixel, the screen's new size, or the wheel's
// notches (in x), in `position`; the new insets in `insets` (`down`: a phone's typical ones,
// following the screen's size). A new kind of event needs a case in the recorder's
// event_action() and a runner action that feeds it back; the recorder's round-trip test goes
// through every kind up to Count.
struct InputEvent {
    enum class Kind {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseMove,
        MouseButton,
        MouseWheel,
        Key,
        ReleaseAll,
        ScreenSize,
        SafeArea,
        Count
    };
    Kind kind = Kind::MouseMove;
    int id = 0;
    glm::vec2 position{0.0f};
    bool down = false;
    SafeAreaInsets insets;
};

// What is held at a moment (a recording that begins mid-game starts from it): the mouse's
// position, its buttons, the keys and the fingers down, the mouse's own fingers included.
struct HeldInput {
    glm::vec2 mouse{0.0f};
    glm::vec2 pinch_centre{0.0f};  // the second button's mirror point, while it is held
    std::vector<int> buttons;
    std::vector<Key> keys;
    std::vector<std::pair<int, glm::vec2>> fingers;
};

enum class RuntimePlatform { Desktop, Android, IPhone, Headless };
// "Desktop", "Android", "IPhone", "Headless" (a recording names the platform it was made on).
std::string_view platform_name(RuntimePlatform platform);
bool platform_from_name(std::string_view name, RuntimePlatform& out);

// What a phone of this size typically keeps clear in landscape: a notch or punch-hole on
// either long side (the phone may be turned either way) on screens 2:1 or wider, rounded
// corners on the others, and the home indicator along the bottom.
SafeAreaInsets typical_phone_insets(glm::ivec2 size);

class Input {
  public:
    // ---- what the game reads ----
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // Touches of fingers a shield claimed (see add_touch_shield), for the layer that set it.
    const std::vector<Touch>& claimed_touches() const { return claimed_touches_; }

    // Button 0 is the primary (left) button.
    bool mouse_button(int button) const;
    bool mouse_button_down(int button) const;  // pressed this frame
    bool mouse_button_up(int button) const;    // released this frame
    glm::vec2 mouse_position() const { return mouse_position_; }

    bool key(Key key) const { return keys_[index(key)]; }
    bool key_down(Key key) const { return keys_down_[index(key)]; }
    bool key_up(Key key) const { return keys_up_[index(key)]; }

    // "Horizontal" and "Vertical" (arrows and WASD, -1..1), "Mouse X" and "Mouse Y" (mouse
    // movement this frame, scaled as the common engines do). Unknown names read 0.
    float axis(std::string_view name) const;

    glm::ivec2 screen_size() const { return screen_size_; }
    // The screen's safe area as insets; none on a desktop window unless the player asks.
    SafeAreaInsets safe_area_insets() const {
        return typical_phone_safe_area_ ? typical_phone_insets(screen_size_) : safe_area_insets_;
    }
    RuntimePlatform platform() const { return platform_; }
    bool keep_screen_awake() const { return keep_screen_awake_; }
    void set_keep_screen_awake(bool awake) { keep_screen_awake_ = awake; }

    // ---- what the platform feeds ----
    void set_screen_size(glm::ivec2 size);
    void set_safe_area_insets(const SafeAreaInsets& insets);
    // A phone's typical insets for whatever size the screen has (follows resizes).
    void set_typical_phone_safe_area();
    bool typical_phone_safe_area() const { return typical_phone_safe_area_; }
    void set_platform(RuntimePlatform platform) { platform_ = platform; }
    // The mouse's primary button also drives finger `kMouseFinger` (a phone player's finger).
    void set_mouse_emulates_touch(bool emulate) { mouse_emulates_touch_ = emulate; }
    static constexpr int kMouseFinger = 0;
    // The second button pinches: it puts down two fingers, one under the mouse and one
    // mirrored about a point kPinchHalfGap pixels left of where it went down, so a drag to the
    // right opens the pinch and a drag to the left closes it.
    static constexpr int kSecondMouseFinger = 1;
    static constexpr int kMirroredMouseFinger = 2;
    static constexpr float kPinchHalfGap = 60.0f;
    // A notch of the mouse wheel is a short pinch by the same two fingers: they go down
    // kPinchHalfGap either side of the mouse, the next frame each moves kWheelPinchPixels out
    // (wheel up, zoom in) or in (down) per notch, the frame after they lift. Ignored while the
    // second button pinches.
    static constexpr float kWheelPinchPixels = 20.0f;

    void finger_down(int finger_id, glm::vec2 position);
    void finger_move(int finger_id, glm::vec2 position);
    void finger_up(int finger_id, glm::vec2 position);
    void finger_cancel(int finger_id);
    void mouse_move(glm::vec2 position);
    void mouse_button_event(int button, bool down);
    void mouse_wheel(float notches);
    void key_event(Key key, bool down);
    // Drops every held finger, button and key (the app lost focus or went to the background).
    void release_all();
    // What is held now; and, before a frame, holding it again without any press (a replay
    // that begins where a recording did). Held things not in `held` are let go silently.
    HeldInput held() const;
    void restore_held(const HeldInput& held);

    // ---- touch shields ----
    // A layer drawn over the game (an ad) keeps the fingers that land on it from everything
    // below: a finger that goes down inside a shield is claimed at the next begin_frame(), and
    // until it lifts its touches leave touches() for claimed_touches(), so no button or
    // joystick sees it. Shields hold for that one begin_frame(): the owner adds them each frame
    // from what it has just drawn, and one that stops drawing stops shielding. Fingers already
    // down are left alone, and so is the mouse's own state (buttons, position).
    void add_touch_shield(glm::vec2 min, glm::vec2 size);

    // Builds this frame's state from the events since the last call.
    void begin_frame();

    // Told every event fed in from outside, in order (not the fingers the mouse and its wheel
    // drive: those follow from its own events). Null: nobody.
    void set_event_observer(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 reported;  // position at the last frame
        bool down_event;     // went down since the last frame
        bool up_event;       // lifted since the last frame
        bool cancelled;
        bool claimed;  // went down inside a shield
    };
    struct Shield {
        glm::vec2 min;
        glm::vec2 max;
    };
    bool shielded(glm::vec2 position) const;
    // Tells the observer, unless the event comes from inside another one.
    void notify(const InputEvent& event) const;
    Finger* find_finger(int id);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<Touch> claimed_touches_;
    std::vector<Shield> shields_;
    static constexpr int kButtons = 3;
    std::array<bool, kButtons> buttons_{};
    std::array<bool, kButtons> buttons_pressed_event_{};
    std::array<bool, kButtons> buttons_released_event_{};
    std::array<bool, kButtons> buttons_down_{};
    std::array<bool, kButtons> buttons_up_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> key_pressed_event_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> key_released_event_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_down_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_up_{};
    glm::vec2 mouse_position_{0.0f};
    glm::vec2 pinch_centre_{0.0f};  // the second button's mirror point
    enum class WheelPinch { Idle, Down, Moved };
    void step_wheel_pinch();
    void step_wheel_fingers();
    WheelPinch wheel_pinch_ = WheelPinch::Idle;
    float wheel_notches_ = 0.0f;   // turned since the pinch last moved
    float wheel_half_gap_ = 0.0f;  // the wheel pinch's fingers, either side of its centre
    glm::vec2 wheel_centre_{0.0f};
    glm::vec2 mouse_last_frame_{0.0f};
    glm::vec2 mouse_delta_{0.0f};
    glm::ivec2 screen_size_{1280, 720};
    SafeAreaInsets safe_area_insets_;
    bool typical_phone_safe_area_ = false;
    RuntimePlatform platform_ = RuntimePlatform::Desktop;
    bool keep_screen_awake_ = false;
    bool mouse_emulates_touch_ = true;
    std::function<void(const InputEvent&)> observer_;
    int inner_events_ = 0;  // above 0 while one event feeds others (the mouse's fingers)
};

}  // namespace triform
