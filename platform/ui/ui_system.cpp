/*
 * Routes touches to buttons and turns the scene's interface into an ordered list of draw commands.
 * before_frame reads the Input's touches: button_at finds the button under a new touch, press
 * records it in presses_, and release later fires PointerUp and perhaps Click. Scripted presses
 * share presses_ under kScriptedFinger. Hit-testing and drawing both take canvas rects from
 * walk_canvas, so the canvas element drawn on top is also the first to be touched. build_draw_list
 * and covered_by_canvas share the scratch lists nodes_, canvases_ and roots_.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace triform {
namespace {

// Alpha is multiplied too, so a tint can fade an element: alpha 0.8 under a tint of 0.5 gives 0.4.
Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool catches_pointer(const SceneObject& object) {
    const Image* image = object.get_component<Image>();
    if (image != nullptr && image->raycast_target && image->is_active_and_enabled()) {
        return true;
    }
    const Text* text = object.get_component<Text>();
    if (text != nullptr && text->raycast_target && text->is_active_and_enabled()) {
        return true;
    }
    // interactable is not looked at, so a greyed-out button still stops a touch from reaching what
    // lies beneath it.
    const Button* button = object.get_component<Button>();
    return button != nullptr && button->is_active_and_enabled();
}

// The enabled button that handles a touch on `object`: on it or above it, within its canvas.
Button* handler_of(SceneObject& object, const SceneObject& canvas_root) {
    for (SceneObject* o = &object; o != nullptr; o = o->parent()) {
        Button* button = o->get_component<Button>();
        if (button != nullptr && button->is_active_and_enabled()) {
            return button;
        }
        // Checked after the button lookup, so a button on the canvas's own object still counts,
        // but the search never climbs into an outer canvas.
        if (o == &canvas_root) {
            break;
        }
    }
    return nullptr;
}

// Fields not set here keep UiQuad's defaults: the whole quad, no rotation.
UiDrawCommand screen_element_quad(const ScreenElement& element, const UiScreen& screen) {
    UiDrawCommand command;
    command.kind = UiDrawKind::Quad;
    command.quad.rect = element.pixel_rect(screen);
    command.quad.color = element.color;
    command.quad.picture = element.picture;
    return command;
}

// One node may add up to three commands. Their order is the drawing order within the object, so
// its text lands on top of its picture.
void add_element(const UiNode& node, float scale, const UiScreen& screen,
                 std::vector<UiDrawCommand>& out) {
    const SceneObject& object = *node.object;
    const UiRect* layout = object.get_component<UiRect>();
    const float rotation = object.local_euler_angles().z;
    const glm::vec2 pivot = layout != nullptr ? layout->pivot : glm::vec2(0.5f);

    if (const Image* image = object.get_component<Image>();
        image && image->is_active_and_enabled()) {
        UiDrawCommand command;
        command.kind = UiDrawKind::Quad;
        UiQuad& quad = command.quad;
        quad.rect = node.rect;
        quad.color = image->color;
        if (const Button* button = object.get_component<Button>()) {
            quad.color = multiply(quad.color, button->state_color());
        }
        quad.picture = image->picture;
        quad.fill_method = image->fill_method;
        quad.fill_amount = image->fill_amount();
        quad.fill_origin = image->fill_origin;
        quad.fill_clockwise = image->fill_clockwise;
        quad.rotation_degrees = rotation;
        quad.pivot = pivot;
        out.push_back(std::move(command));
    }
    if (const ScreenElement* element = object.get_component<ScreenElement>();
        element && element->is_active_and_enabled()) {
        out.push_back(screen_element_quad(*element, screen));
    }
    if (const Text* text = object.get_component<Text>();
        text && text->is_active_and_enabled() && !text->text.empty()) {
        UiDrawCommand command;
        command.kind = UiDrawKind::Text;
        command.text.text = text->text;
        command.text.rect = node.rect;
        // Font sizes are in the canvas's reference pixels: size 14 at scale 2 is drawn at 28
        // screen pixels.
        command.text.pixel_size = text->font_size * scale;
        command.text.color = text->color;
        command.text.alignment = text->alignment;
        command.text.bold = text->bold;
        out.push_back(std::move(command));
    }
}

// Screen elements outside every canvas, in hierarchy order; they draw below the canvases. An
// element draws over the elements below it in the hierarchy (a joystick's knob over its
// base, which goes and comes with the knob's object).
void collect_loose_screen_elements(SceneObject& object, std::vector<const ScreenElement*>& out) {
    if (!object.active_in_hierarchy() || object.get_component<Canvas>() != nullptr) {
        return;
    }
    // Children are collected before the object itself, the reverse of a canvas walk, which is what
    // puts a parent element on top of its children.
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (SceneObject* child = object.child(i)) {
            collect_loose_screen_elements(*child, out);
        }
    }
    if (const ScreenElement* element = object.get_component<ScreenElement>();
        element && element->is_active_and_enabled()) {
        out.push_back(element);
    }
}

}  // namespace

void UiSystem::before_frame(float /*delta_seconds*/) {
    // Overlay commands last one frame, so whatever is to stay on screen has to be added again
    // after this call.
    overlay_.clear();
    Input* input = scene_.engine().service<Input>();
    if (input == nullptr) {
        return;
    }
    const UiScreen screen = current_screen(scene_.engine());
    for (const Touch& touch : input->touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                // Without this, a finger whose end was missed would have two entries in presses_,
                // and its next end would remove only the first, leaving the old button held.
                release(touch.finger_id, nullptr, nullptr, screen);  // a lost end, if any
                if (Button* button = button_at(touch.position, screen)) {
                    press(touch.finger_id, *button);
                }
                break;
            case TouchPhase::Ended:
                // Only a real end passes a position, and release needs one to consider a click;
                // cancelled and vanished touches give PointerUp alone.
                release(touch.finger_id, nullptr, &touch.position, screen);
                break;
            case TouchPhase::Canceled:
                release(touch.finger_id, nullptr, nullptr, screen);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
    // A finger that vanished without an end (input reset) releases like a cancel.
    std::vector<int> vanished;
    // Collected first and released afterwards, because release erases from presses_. Scripted
    // presses have no touch behind them and would otherwise be dropped on the next frame.
    for (const Press& p : presses_) {
        const bool present = p.finger == kScriptedFinger ||
                             std::any_of(input->touches().begin(), input->touches().end(),
                                         [&](const Touch& t) { return t.finger_id == p.finger; });
        if (!present) {
            vanished.push_back(p.finger);
        }
    }
    for (int finger : vanished) {
        release(finger, nullptr, nullptr, screen);
    }
}

void UiSystem::end_of_frame() {
    std::vector<PendingRelease> due;
    // Swapping empties the queue before any finger is lifted, so each release is delivered once
    // and one queued meanwhile waits for the next end_of_frame.
    due.swap(pending_releases_);
    for (const PendingRelease& r : due) {
        r.input->finger_up(r.finger, r.position);
    }
}

void UiSystem::release_after_frame(Input& input, int finger, glm::vec2 position) {
    // Keeps a pointer to the Input, which therefore has to live until end_of_frame has run.
    pending_releases_.push_back({&input, finger, position});
}

void UiSystem::press(int finger, Button& button) {
    // The press is recorded before the event fires, so a listener that releases the button at once
    // finds it. The button is not touched after fire, as a listener may destroy it.
    presses_.push_back({finger, &button});
    button.set_pressed(true);
    button.fire(ButtonEvent::PointerDown);
}

void UiSystem::refresh_pressed(Button& button) const {
    // Two fingers can hold one button. When the first lifts, the second's entry keeps it pressed;
    // it springs back once no entry is left.
    button.set_pressed(std::any_of(presses_.begin(), presses_.end(),
                                   [&](const Press& p) { return p.button.get() == &button; }));
}

// Ends the finger's first matching press and returns true if its button still existed. `only`
// narrows the match to one button, and `click_at` is where the finger lifted, or null when no
// click may follow.
bool UiSystem::release(int finger, const Button* only, const glm::vec2* click_at,
                       const UiScreen& screen) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) {
        return p.finger == finger && (only == nullptr || p.button.get() == only);
    });
    if (it == presses_.end()) {
        return false;
    }
    // Off the list before any call: a listener may press or release again.
    Button* button = it->button.get();
    presses_.erase(it);
    if (button == nullptr) {
        return false;  // destroyed while held
    }
    refresh_pressed(*button);
    // The PointerUp listener may destroy the button, so this reference is tested before the button
    // is used again.
    const Ref<Button> still_there(button);
    button->fire(ButtonEvent::PointerUp);
    // Judged after PointerUp has run: if its listener hides or covers the button, or the finger
    // slid off before lifting, there is no click.
    if (click_at != nullptr && still_there && button_accepts_input(*button) &&
        button_at(*click_at, screen) == button) {
        button->fire(ButtonEvent::Click);
    }
    return true;
}

bool UiSystem::click(Button& button) {
    if (!button_accepts_input(button)) {
        return false;
    }
    // Fires Click alone, without PointerDown or PointerUp, and without hit-testing, so a button
    // covered by another element still responds.
    button.fire(ButtonEvent::Click);
    return true;
}

bool UiSystem::pointer_down(Button& button) {
    if (!button_accepts_input(button)) {
        return false;
    }
    // Scripted presses all use one finger number, so several buttons can be held at once;
    // pointer_up names its button to end the right one.
    press(kScriptedFinger, button);
    return true;
}

bool UiSystem::pointer_up(Button& button) {
    const UiScreen screen = current_screen(scene_.engine());
    // A recorded press is ended even if the button has stopped accepting input since, so it can't
    // stay stuck down. With no press on record, PointerUp fires only if the button accepts input.
    if (release(kScriptedFinger, &button, nullptr, screen)) {
        return true;
    }
    if (!button_accepts_input(button)) {
        return false;
    }
    button.fire(ButtonEvent::PointerUp);
    return true;
}

Button* UiSystem::button_at(glm::vec2 pixel, const UiScreen& screen) const {
    const std::vector<Canvas*> canvases = visible_canvases(scene_);
    std::vector<UiNode> nodes;
    // Both loops run against the drawing order, so the topmost element is tried first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        nodes.clear();
        walk_canvas(**canvas, screen, nodes);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            if (!node->rect.contains(pixel) || !catches_pointer(*node->object)) {
                continue;
            }
            Button* button = handler_of(*node->object, (*canvas)->object());
            // The first element that catches the pointer settles the result. A plain panel with no
            // button, or a button that isn't interactable, gives null and the search does not go
            // on to what is behind it.
            return button != nullptr && button_accepts_input(*button) ? button : nullptr;
        }
    }
    return nullptr;
}

void UiSystem::show_notice(std::string text, double seconds) {
    notice_ = std::move(text);
    // Measured in unscaled time, so slowing the game doesn't stretch the notice. Shown at 10 for 3
    // seconds, it is gone from 13 on; a new notice replaces the current one.
    notice_until_ = scene_.engine().time().unscaled_time + seconds;
}

const std::string& UiSystem::notice() const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return scene_.engine().time().unscaled_time < notice_until_ ? notice_ : none;
}

bool UiSystem::covered_by_canvas(const PixelRect& rect, const UiScreen& screen) const {
    std::vector<UiNode>& nodes = nodes_;
    visible_canvases(scene_, canvases_, roots_);
    for (const Canvas* canvas : canvases_) {
        nodes.clear();
        walk_canvas(*canvas, screen, nodes);
        for (const UiNode& node : nodes) {
            // Both opposite corners must lie in the same node's rect, which puts the whole rect
            // inside it; two panels covering half each don't count. Areas handled by a button are
            // left out, so a button over a screen element doesn't hide it.
            if (catches_pointer(*node.object) &&
                handler_of(*node.object, canvas->object()) == nullptr &&
                node.rect.contains(rect.min) && node.rect.contains(rect.max())) {
                return true;
            }
        }
    }
    return false;
}

// Appends to `out` without clearing it, from bottom to top: loose screen elements, canvases,
// overlay, notice.
void UiSystem::build_draw_list(const UiScreen& screen, std::vector<UiDrawCommand>& out) const {
    // Needs a list of its own: covered_by_canvas refills nodes_, canvases_ and roots_ while this
    // one is being read.
    std::vector<const ScreenElement*>& loose = loose_;
    loose.clear();
    scene_.roots(roots_);
    for (SceneObject* root : roots_) {
        collect_loose_screen_elements(*root, loose);
    }
    for (const ScreenElement* element : loose) {
        // A knob's base goes with its knob: both hide when the knob is covered.
        const SceneObject* parent = element->object().parent();
        const ScreenElement* owner =
            parent != nullptr && parent->get_component<ScreenElement>() != nullptr
                ? parent->get_component<ScreenElement>()
                : element;
        if (!covered_by_canvas(owner->pixel_rect(screen), screen)) {
            out.push_back(screen_element_quad(*element, screen));
        }
    }
    std::vector<UiNode>& nodes = nodes_;
    // Gathered afresh, since the loop above leaves these lists holding whatever the last cover
    // test put there, or an older frame's canvases if no test ran.
    visible_canvases(scene_, canvases_, roots_);
    for (const Canvas* canvas : canvases_) {
        nodes.clear();
        walk_canvas(*canvas, screen, nodes);
        const float scale = canvas->scale_for(screen);
        for (const UiNode& node : nodes) {
            add_element(node, scale, screen, out);
        }
    }
    out.insert(out.end(), overlay_.commands().begin(), overlay_.commands().end());
    if (const std::string& text = notice(); !text.empty()) {
        // Laid out like a 1280x720 canvas element: 720 x 64 above the bottom of the safe area.
        const PixelRect safe = screen.safe();
        const float scale =
            reference_scale({1280.0f, 720.0f}, safe.size, ScreenMatchMode::Expand, 0.0f);
        UiDrawCommand box;
        // With scale 1 and a 1280x720 safe area starting at (0, 0), the box starts at x = 640 -
        // 360 = 280 and y = 150.
        box.quad.rect.size = glm::vec2(720.0f, 64.0f) * scale;
        box.quad.rect.min = {safe.center().x - box.quad.rect.size.x * 0.5f,
                             safe.min.y + 150.0f * scale};
        box.quad.color = {0.0f, 0.0f, 0.0f, 0.8f};
        out.push_back(box);
        UiDrawCommand label;
        label.kind = UiDrawKind::Text;
        label.text.text = text;
        label.text.rect = box.quad.rect;
        label.text.pixel_size = 26.0f * scale;
        label.text.color = {1.0f, 1.0f, 1.0f, 1.0f};
        label.text.alignment = TextAlignment::Center;
        out.push_back(std::move(label));
    }
}

}  // namespace triform
