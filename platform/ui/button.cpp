/*
 * Runs a button's reactions to click, pointer-down and pointer-up. Each event has a list of
 * bindings, which name an operation on a component of another object, and a list of listeners,
 * which are plain callbacks. fire() picks the two lists and runs the bindings first, through
 * run_binding(), then the listeners. A binding is looked up by resolve() on first use and the
 * result is cached in the binding itself. Called code may change these lists while they are being
 * run, so the loops hold indexes, ids or copies across calls.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::on_click)
        .field("onPointerDown", &Button::on_pointer_down)
        .field("onPointerUp", &Button::on_pointer_up)
        .field("normalColor", &Button::normal_color)
        .field("pressedColor", &Button::pressed_color)
        .field("disabledColor", &Button::disabled_color);
}

ListenerId Button::add_listener(std::vector<Listener>& list, std::function<void()> call) {
    // One counter serves all three lists, so an id handed out for a click listener is not found in
    // the pointer lists.
    const ListenerId id = next_listener_id_++;
    list.push_back({id, std::move(call)});
    return id;
}

bool Button::remove_listener(std::vector<Listener>& list, ListenerId id) {
    auto it =
        std::find_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; });
    if (it == list.end()) {
        return false;
    }
    // erase() keeps the remaining listeners in the order they were added, which is the order
    // fire() calls them in.
    list.erase(it);
    return true;
}

ListenerId Button::add_click_listener(std::function<void()> listener) {
    return add_listener(click_listeners_, std::move(listener));
}
ListenerId Button::add_pointer_down_listener(std::function<void()> listener) {
    return add_listener(down_listeners_, std::move(listener));
}
ListenerId Button::add_pointer_up_listener(std::function<void()> listener) {
    return add_listener(up_listeners_, std::move(listener));
}
bool Button::remove_click_listener(ListenerId id) {
    return remove_listener(click_listeners_, id);
}
bool Button::remove_pointer_down_listener(ListenerId id) {
    return remove_listener(down_listeners_, id);
}
bool Button::remove_pointer_up_listener(ListenerId id) {
    return remove_listener(up_listeners_, id);
}

Color Button::state_color() const {
    // Disabled wins over pressed: a button switched off while held down shows disabled_color.
    if (!interactable || !is_active_and_enabled()) {
        return disabled_color;
    }
    return pressed_ ? pressed_color : normal_color;
}

// Does not look at interactable or pressed_; whether the event should happen is for the caller to
// decide.
void Button::fire(ButtonEvent event) {
    std::vector<ButtonBinding>* bindings = &on_click;
    std::vector<Listener>* listeners = &click_listeners_;
    // Click is the default choice, replaced below for the pointer events. The names match those in
    // reflect(), so a logged failure points at the field to correct.
    std::string_view name = "onClick";
    if (event == ButtonEvent::PointerDown) {
        bindings = &on_pointer_down;
        listeners = &down_listeners_;
        name = "onPointerDown";
    } else if (event == ButtonEvent::PointerUp) {
        bindings = &on_pointer_up;
        listeners = &up_listeners_;
        name = "onPointerUp";
    }
    // By index: a called operation may add bindings or listeners to this very button.
    for (std::size_t i = 0; i < bindings->size(); ++i) {
        // The size is read again on each pass, so a binding appended by an earlier one still runs
        // in this round, unlike an added listener.
        run_binding(*bindings, i, name);
    }
    // Listeners removed by an earlier listener of this round are skipped; ones added during
    // it wait for the next event.
    std::vector<ListenerId> ids;
    ids.reserve(listeners->size());
    for (const Listener& l : *listeners) {
        ids.push_back(l.id);
    }
    for (ListenerId id : ids) {
        // Each id is looked up afresh because a call can move or shrink the vector. With ids 1, 2,
        // 3, if listener 1 removes 2 and adds 4, this round calls 1 and 3.
        auto it = std::find_if(listeners->begin(), listeners->end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it != listeners->end()) {
            std::function<void()> call = it->call;  // the listener may remove itself
            call();
        }
    }
}

// Goes from target to component to operation, then checks the argument's type. On failure it fills
// error and leaves the cached pointers alone; the caller sets the state.
bool Button::resolve(ButtonBinding& binding, std::string& error) const {
    SceneObject* target = binding.target.get();
    if (target == nullptr) {
        error = "has no target object (missing or destroyed)";
        return false;
    }
    Component* component = target->get_component_by_type_name(binding.component);
    if (component == nullptr) {
        error = "object '" + target->path() + "' has no component '" + binding.component + "'";
        return false;
    }
    const OpInfo* op = component->type_info()->find_op(binding.op);
    if (op == nullptr) {
        error = binding.component + " has no operation '" + binding.op + "'";
        return false;
    }
    const nlohmann::json& arg = binding.arg;
    const std::string& wanted = op->argument_type;
    // A null argument fits any operation, and an operation with no argument type accepts any
    // argument. The integer 3 fits "float" as well as "int", but 3.5 fits only "float".
    const bool arg_fits =
        arg.is_null() || wanted.empty() || (wanted == "text" && arg.is_string()) ||
        (wanted == "int" && arg.is_number_integer()) || (wanted == "float" && arg.is_number()) ||
        (wanted == "bool" && arg.is_boolean());
    if (!arg_fits) {
        error = "arg " + arg.dump() + " does not fit " + binding.op + "(" + wanted + ")";
        return false;
    }
    binding.resolved_component = component;
    binding.resolved_op = op;
    return true;
}

// Takes the list and an index instead of a binding, so that the entry can be found again after the
// call has possibly moved the vector's contents.
void Button::run_binding(std::vector<ButtonBinding>& list, std::size_t index,
                         std::string_view event) {
    ButtonBinding& binding = list[index];
    auto fail = [&](ButtonBinding& failed, const std::string& why) {
        failed.state = ButtonBinding::State::Failed;
        log::error("button '{}' {}[{}] {}: {}", object().path(), event, index, failed.describe(),
                   why);
    };
    // Failed is final here: the binding is skipped on later events, so a broken one logs a single
    // error and not one per press.
    if (binding.state == ButtonBinding::State::Failed) {
        return;  // reported once at first use
    }
    if (binding.state == ButtonBinding::State::Unresolved) {
        std::string error;
        if (!resolve(binding, error)) {
            fail(binding, error);
            return;
        }
        binding.state = ButtonBinding::State::Ready;
    }
    // Components live as long as their object, so a living target keeps the cached one valid.
    if (!binding.target.alive()) {
        fail(binding, "its target object was destroyed");
        return;
    }
    const nlohmann::json arg = binding.arg;  // the call may rewrite this button's bindings
    // The type was checked only when the binding was resolved, so an argument the operation cannot
    // convert shows up here. Other kinds of exception pass through and end the round.
    try {
        binding.resolved_op->call(*binding.resolved_component, arg);
    } catch (const nlohmann::json::exception& e) {
        // The call may have shrunk the list or moved its storage, so the earlier reference is not
        // used and the index is checked first.
        if (index < list.size()) {
            fail(list[index], std::string("bad argument: ") + e.what());
        }
    }
}

}  // namespace triform
