/*
 * Finds layout problems on one screen from the scene's rects alone. reachable_controls gathers
 * loose screen elements and canvas buttons, numbers the canvas nodes in one running order, and
 * drops controls hidden under a later touch-catching layer. check_layout tests what remains
 * against the screen, the safe area and each other, then, given a measure function, compares texts
 * with their boxes. Both walk the scene afresh at each call and keep no state in between.
 */
#include "platform/ui/layout_check.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace triform {
namespace {

// Half a pixel of rounding is no fault.
constexpr float kSlack = 0.5f;

// Lets `inner` stick out by up to half a pixel on each side.
bool inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// Each rect must start more than half a pixel before the other's far edge, on both axes, so
// neighbours that touch do not count: a box ending at 100 overlaps one starting at 99, but not one
// starting at 99.6.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.min.x < b.max().x - kSlack && b.min.x < a.max().x - kSlack &&
           a.min.y < b.max().y - kSlack && b.min.y < a.max().y - kSlack;
}

// An object is not its own ancestor: the walk starts at its parent.
bool is_ancestor(const SceneObject& maybe_parent, const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
        if (o == &maybe_parent) {
            return true;
        }
    }
    return false;
}

// A touch on it goes to a button on it or above it, not past it.
bool under_button(const SceneObject& object, const SceneObject& canvas_root) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        const Button* button = o->get_component<Button>();
        // A disabled button does not end the search; an active one further up still counts.
        if (button != nullptr && button->is_active_and_enabled()) {
            return true;
        }
        // The canvas root itself is tested before the walk stops, and nothing above it counts.
        if (o == &canvas_root) {
            break;
        }
    }
    return false;
}

bool catches_touches(const SceneObject& object) {
    const Image* image = object.get_component<Image>();
    if (image != nullptr && image->raycast_target && image->is_active_and_enabled()) {
        return true;
    }
    const Text* text = object.get_component<Text>();
    return text != nullptr && text->raycast_target && text->is_active_and_enabled();
}

struct Layer {
    int order;  // position in draw order; loose elements are -1, below every canvas
    const SceneObject* object;
    PixelRect rect;
};

void collect_loose_knobs(const SceneObject& object, bool under_element, const UiScreen& screen,
                         std::vector<Layer>& out) {
    // An inactive object or a canvas cuts off its whole subtree; buttons on canvases are gathered
    // separately by reachable_controls.
    if (!object.active_in_hierarchy() || object.get_component<Canvas>() != nullptr) {
        return;
    }
    const ScreenElement* element = object.get_component<ScreenElement>();
    const bool shown = element != nullptr && element->is_active_and_enabled();
    if (shown && !under_element) {
        out.push_back({-1, &object, element->pixel_rect(screen)});
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (const SceneObject* child = object.child(i)) {
            // An element that is not shown leaves the flag as it was, so it does not turn its
            // children into decoration.
            collect_loose_knobs(*child, under_element || shown, screen, out);
        }
    }
}

std::string size_name(const UiScreen& screen) {
    return fmt::format("{}x{}", screen.size.x, screen.size.y);
}

}  // namespace

std::vector<LayoutControl> reachable_controls(const Scene& scene, const UiScreen& screen) {
    std::vector<Layer> controls;
    std::vector<Layer> blockers;
    for (SceneObject* root : scene.roots()) {
        collect_loose_knobs(*root, false, screen, controls);
    }
    std::vector<UiNode> nodes;
    // The count runs on across canvases, so orders from different canvases compare directly. The
    // first node gets 1, above the -1 of loose elements.
    int order = 0;
    for (const Canvas* canvas : visible_canvases(scene)) {
        nodes.clear();
        walk_canvas(*canvas, screen, nodes);
        for (const UiNode& node : nodes) {
            ++order;
            const Button* button = node.object->get_component<Button>();
            if (button != nullptr && button->is_active_and_enabled()) {
                controls.push_back({order, node.object, node.rect});
            } else if (catches_touches(*node.object) &&
                       !under_button(*node.object, canvas->object())) {
                // Parts of an active button are kept out of the blockers; a label as large as its
                // button could otherwise hide that button from the result.
                blockers.push_back({order, node.object, node.rect});
            }
        }
    }
    std::vector<LayoutControl> out;
    for (const Layer& control : controls) {
        // A single blocker must enclose the whole control; two that cover half each do not hide
        // it. A panel does not hide its own descendants. For example, a button at order 3 inside
        // the rect of an unrelated dim layer at order 9 is dropped.
        const bool covered =
            std::any_of(blockers.begin(), blockers.end(), [&](const Layer& blocker) {
                return blocker.order > control.order &&
                       !is_ancestor(*blocker.object, *control.object) &&
                       inside(control.rect, blocker.rect);
            });
        if (!covered) {
            out.push_back({control.object->path(), control.rect});
        }
    }
    return out;
}

std::vector<std::string> check_layout(const Scene& scene, const UiScreen& screen,
                                      const TextMeasure& measure) {
    std::vector<std::string> problems;
    const std::string size = size_name(screen);
    const std::vector<LayoutControl> controls = reachable_controls(scene, screen);
    const PixelRect full = screen.full();
    const PixelRect safe = screen.safe();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const LayoutControl& a = controls[i];
        // A control off the screen gets this message only, without a second one about the safe
        // area.
        if (!inside(a.rect, full)) {
            problems.push_back(fmt::format("{}: '{}' lies partly off the screen", size, a.path));
        } else if (!inside(a.rect, safe)) {
            problems.push_back(fmt::format("{}: '{}' lies outside the safe area", size, a.path));
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const LayoutControl& b = controls[j];
            // The added slash keeps "Menu/Buy" from passing as the parent of "Menu/Buy2". A
            // control nested in another may overlap it without a report.
            const bool nested =
                b.path.rfind(a.path + "/", 0) == 0 || a.path.rfind(b.path + "/", 0) == 0;
            if (!nested && overlap(a.rect, b.rect)) {
                problems.push_back(fmt::format("{}: '{}' overlaps '{}'", size, a.path, b.path));
            }
        }
    }
    // With an empty measure function only the control checks run.
    if (!measure) {
        return problems;
    }
    // Texts as they are drawn: each in its box, at the size its canvas gives it.
    std::vector<UiNode> nodes;
    for (const Canvas* canvas : visible_canvases(scene)) {
        nodes.clear();
        walk_canvas(*canvas, screen, nodes);
        const float scale = canvas->scale_for(screen);
        for (const UiNode& node : nodes) {
            // Texts are checked whether or not a higher layer covers them.
            const Text* text = node.object->get_component<Text>();
            if (text == nullptr || !text->is_active_and_enabled() || text->text.empty()) {
                continue;
            }
            // Font sizes are in reference pixels: size 14 on a canvas with scale 2 is measured at
            // 28.
            const glm::vec2 needed = measure(text->text, text->font_size * scale);
            if (needed.x > node.rect.size.x + kSlack || needed.y > node.rect.size.y + kSlack) {
                problems.push_back(fmt::format(
                    "{}: the text \"{}\" of '{}' needs {:.0f}x{:.0f} pixels, its box is "
                    "{:.0f}x{:.0f}",
                    size, text->text, node.object->path(), needed.x, needed.y, node.rect.size.x,
                    node.rect.size.y));
            }
        }
    }
    return problems;
}

}  // namespace triform
