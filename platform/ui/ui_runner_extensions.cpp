/*
 * Lets runner scripts press buttons, tap the screen and read interface state. Button actions call
 * the running scene's UiSystem directly, while tap goes through Input so that the touch is
 * hit-tested like a player's. Each handler reports failure by returning false with a message in
 * error. The lookups that can fail come first, so a failed action changes nothing.
 */
#include "platform/ui/ui_runner_extensions.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/runner/sim_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace triform {
namespace {

using nlohmann::json;

constexpr int kTapFinger = 9;  // clear of the mouse's fingers 0 and 1

// Tells two failures apart: for a missing object the error is left to object_at, while an object
// without the component gets a message with its path and type_name.
template <typename T>
T* component_of(SimRunner& runner, const json& request, const char* key, const char* type_name,
                std::string& error) {
    SceneObject* object = runner.object_at(request, key, error);
    if (object == nullptr) {
        return nullptr;
    }
    T* component = object->get_component<T>();
    if (component == nullptr) {
        error = "object '" + object->path() + "' has no " + type_name;
    }
    return component;
}

UiSystem* ui_of(SimRunner& runner, std::string& error) {
    Scene* scene = runner.engine().scene();
    UiSystem* ui = scene != nullptr ? scene->system<UiSystem>() : nullptr;
    if (ui == nullptr) {
        error = "the running scene has no UiSystem (install_ui was not called)";
    }
    return ui;
}

// Wraps a UiSystem method as a script action, so click, pointer_down and pointer_up share the same
// lookups. The method's own result is dropped: the action fails only when the button or the
// UiSystem can't be found.
SimRunner::Action button_action(bool (UiSystem::*press)(Button&)) {
    return [press](SimRunner& runner, const json& action, std::string& error) {
        Button* button = component_of<Button>(runner, action, "path", "Button", error);
        UiSystem* ui = button != nullptr ? ui_of(runner, error) : nullptr;
        if (ui == nullptr) {
            return false;
        }
        (ui->*press)(*button);  // ignored presses are a player's taps on a dead button
        return true;
    };
}

bool tap(SimRunner& runner, const json& action, std::string& error) {
    // Presence is tested before indexing, because reading a missing key from a const json object
    // is not allowed. Whole numbers and fractions both pass.
    for (const char* key : {"x", "y"}) {
        if (!action.contains(key) || !action[key].is_number()) {
            error = std::string("needs \"") + key + "\" (pixels from the bottom-left)";
            return false;
        }
    }
    int finger = kTapFinger;
    if (action.contains("finger")) {
        if (!action["finger"].is_number_integer()) {
            error = "finger: expected an integer";
            return false;
        }
        finger = action["finger"].get<int>();
    }
    // Looked up before the finger goes down; otherwise a failure here would leave a touch that
    // nothing is queued to lift.
    UiSystem* ui = ui_of(runner, error);
    if (ui == nullptr) {
        return false;
    }
    const glm::vec2 at(action["x"].get<float>(), action["y"].get<float>());
    runner.input().finger_down(finger, at);
    // The lift waits for end_of_frame, so before_frame gets to see the touch begin and can press
    // the button under it. The lift uses the same position, which lets the release count as a
    // click if that button is still on top there.
    ui->release_after_frame(runner.input(), finger, at);
    return true;
}

}  // namespace

void register_ui_runner_extensions() {
    SimRunner::register_action("click", button_action(&UiSystem::click));
    SimRunner::register_action("pointer_down", button_action(&UiSystem::pointer_down));
    SimRunner::register_action("pointer_up", button_action(&UiSystem::pointer_up));
    SimRunner::register_action("tap", tap);

    SimRunner::register_query(
        "fill", [](SimRunner& runner, const json& request, json& value, std::string& error) {
            Image* image = component_of<Image>(runner, request, "fill", "Image", error);
            // The value is written only when the component was found; on failure the caller has
            // just the error.
            if (image != nullptr) {
                value = image->fill_amount();
            }
            return image != nullptr;
        });
    SimRunner::register_query(
        "text", [](SimRunner& runner, const json& request, json& value, std::string& error) {
            Text* text = component_of<Text>(runner, request, "text", "Text", error);
            if (text != nullptr) {
                value = text->text;
            }
            return text != nullptr;
        });
    SimRunner::register_query("interactable", [](SimRunner& runner, const json& request,
                                                 json& value, std::string& error) {
        Button* button = component_of<Button>(runner, request, "interactable", "Button", error);
        if (button != nullptr) {
            value = button->interactable;
        }
        return button != nullptr;
    });
    SimRunner::register_query(
        "button_rect", [](SimRunner& runner, const json& request, json& value, std::string& error) {
            SceneObject* object = runner.object_at(request, "button_rect", error);
            if (object == nullptr) {
                return false;
            }
            PixelRect rect;
            if (!ui_rect_of(*object, current_screen_size(runner.engine()), rect)) {
                error = "object '" + object->path() + "' is not under a Canvas";
                return false;
            }
            // The four numbers become a JSON array: min (590, 310) with size (100, 100) gives
            // [590, 310, 100, 100].
            value = {rect.min.x, rect.min.y, rect.size.x, rect.size.y};
            return true;
        });
}

}  // namespace triform
