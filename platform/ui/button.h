#pragma once
// A pressable element. Scene data binds its events to public operations by name; code adds
// listeners. It tints the Image on its own object by state (normal, pressed, disabled).
// Presses come from the UiSystem (touches, or scripted presses); a button that is not
// interactable, disabled, on an inactive object or under a hidden canvas ignores them.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/ui/button_binding.h"

namespace triform {

using ListenerId = std::uint64_t;

enum class ButtonEvent { Click, PointerDown, PointerUp };

class Button : public Component {
  public:
    static void reflect(TypeBuilder<Button>& t);

    bool interactable = true;
    std::vector<ButtonBinding> on_click;
    std::vector<ButtonBinding> on_pointer_down;
    std::vector<ButtonBinding> on_pointer_up;
    Color normal_color;
    Color pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

    ListenerId add_click_listener(std::function<void()> listener);
    ListenerId add_pointer_down_listener(std::function<void()> listener);
    ListenerId add_pointer_up_listener(std::function<void()> listener);
    // Returns false when no listener has this id (already removed, or another event's).
    bool remove_click_listener(ListenerId id);
    bool remove_pointer_down_listener(ListenerId id);
    bool remove_pointer_up_listener(ListenerId id);

    // Held down by a finger or a scripted pointer-down.
    bool pressed() const { return pressed_; }
    // The tint its Image gets now.
    Color state_color() const;

    // Runs the bindings, then the listeners, of one event. No checks: the UiSystem decides
    // whether the button may receive the event.
    void fire(ButtonEvent event);
    void set_pressed(bool pressed) { pressed_ = pressed; }

  private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };
    ListenerId add_listener(std::vector<Listener>& list, std::function<void()> call);
    static bool remove_listener(std::vector<Listener>& list, ListenerId id);
    void run_binding(std::vector<ButtonBinding>& list, std::size_t index, std::string_view event);
    bool resolve(ButtonBinding& binding, std::string& error) const;

    std::vector<Listener> click_listeners_;
    std::vector<Listener> down_listeners_;
    std::vector<Listener> up_listeners_;
    ListenerId next_listener_id_ = 1;
    bool pressed_ = false;
};

}  // namespace triform
