// Runner actions and queries for the user interface.
//
// Actions:
//   {"do": "click", "path": "HUD/Pause"}          onClick, as a player's tap would deliver it
//   {"do": "pointer_down", "path": "HUD/Fire"}    press and hold
//   {"do": "pointer_up", "path": "HUD/Fire"}      release
//     An object without a Button is an error; a button that ignores input (not interactable,
//     disabled, hidden) is pressed without effect.
//   {"do": "tap", "x": 640, "y": 360, "finger": 9}
//     A real touch through Input: it begins before the next frame and ends before the one
//     after (the UiSystem lifts it at the end of the first frame). "finger" defaults to 9.
// Queries:
//   {"fill": "HUD/Health"}          Image fillAmount
//   {"text": "HUD/Coins"}           Text string
//   {"interactable": "Shop/Buy"}    Button interactable flag
//   {"button_rect": "HUD/Fire"}     [x, y, width, height] in pixels at the Input screen size
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"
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

template <typename T>
T* component_of(RunnerArgs& a, const char* key, const char* type_name) {
    SceneObject* object = a.object(key);
    if (object == nullptr) {
        return nullptr;
    }
    T* component = object->get_component<T>();
    if (component == nullptr) {
        a.fail("object '" + object->path() + "' has no " + type_name);
    }
    return component;
}

UiSystem* ui_of(RunnerArgs& a) {
    Scene* scene = a.engine().scene();
    UiSystem* ui = scene != nullptr ? scene->system<UiSystem>() : nullptr;
    if (ui == nullptr) {
        a.fail("the running scene has no UiSystem (install_ui was not called)");
    }
    return ui;
}

RunnerTable::Action button_action(bool (UiSystem::*press)(Button&)) {
    return [press](RunnerArgs& a) {
        Button* button = component_of<Button>(a, "path", "Button");
        UiSystem* ui = button != nullptr ? ui_of(a) : nullptr;
        if (ui == nullptr) {
            return false;
        }
        (ui->*press)(*button);  // ignored presses are a player's taps on a dead button
        return true;
    };
}

bool tap(RunnerArgs& a) {
    const double x = a.number("x", -RunnerLimits::kMaxPixels, RunnerLimits::kMaxPixels);
    const double y = a.number("y", -RunnerLimits::kMaxPixels, RunnerLimits::kMaxPixels);
    const int finger = a.has("finger")
                           ? static_cast<int>(a.integer("finger", 0, RunnerLimits::kMaxFinger))
                           : kTapFinger;
    UiSystem* ui = a.ok() ? ui_of(a) : nullptr;
    if (ui == nullptr) {
        return false;
    }
    const glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
    a.input().finger_down(finger, at);
    ui->release_after_frame(a.input(), finger, at);
    return true;
}

}  // namespace

void add_ui_commands(RunnerTable& table) {
    table.add_action("click", button_action(&UiSystem::click));
    table.add_action("pointer_down", button_action(&UiSystem::pointer_down));
    table.add_action("pointer_up", button_action(&UiSystem::pointer_up));
    table.add_action("tap", tap);

    table.add_query("fill", [](RunnerArgs& a, json& value) {
        Image* image = component_of<Image>(a, "fill", "Image");
        if (image != nullptr) {
            value = image->fill_amount();
        }
        return image != nullptr;
    });
    table.add_query("text", [](RunnerArgs& a, json& value) {
        Text* text = component_of<Text>(a, "text", "Text");
        if (text != nullptr) {
            value = text->text;
        }
        return text != nullptr;
    });
    table.add_query("interactable", [](RunnerArgs& a, json& value) {
        Button* button = component_of<Button>(a, "interactable", "Button");
        if (button != nullptr) {
            value = button->interactable;
        }
        return button != nullptr;
    });
    table.add_query("button_rect", [](RunnerArgs& a, json& value) {
        SceneObject* object = a.object("button_rect");
        if (object == nullptr) {
            return false;
        }
        PixelRect rect;
        if (!ui_rect_of(*object, current_screen(a.engine()), rect)) {
            return a.fail("object '" + object->path() + "' is not under a Canvas");
        }
        value = {rect.min.x, rect.min.y, rect.size.x, rect.size.y};
        return true;
    });
}

}  // namespace triform
