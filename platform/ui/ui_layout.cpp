/*
 * Works out where interface elements sit in screen pixels and which canvases and buttons are live.
 * visible_canvases gathers and sorts the canvases, then walk_canvas goes down one canvas's tree
 * and appends a rect for each active object. ui_rect_of gets the rect of a single object by
 * climbing to its canvas and placing the chain back down. Both routes go through placed_rect with
 * the same parent-is-screen flag, so they must change together or a queried rect will differ from
 * the drawn one.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/ui_rect.h"

namespace triform {
namespace {

constexpr glm::ivec2 kDefaultScreen{1280, 720};

PixelRect child_rect(const SceneObject& object, const PixelRect& parent, float scale) {
    const UiRect* rect = object.get_component<UiRect>();
    return rect != nullptr ? rect->place_in(parent, scale) : parent;
}

// The comparisons are exact, so a size_delta of one pixel already makes this false. It is also
// false without a UiRect: directly under a canvas such an object fills the safe area instead of
// the screen, and its children are placed inside that.
bool covers_whole_parent(const SceneObject& object) {
    const UiRect* rect = object.get_component<UiRect>();
    return rect != nullptr && rect->anchor_min == glm::vec2(0.0f) &&
           rect->anchor_max == glm::vec2(1.0f) && rect->size_delta == glm::vec2(0.0f) &&
           rect->anchored_position == glm::vec2(0.0f);
}

// Where a child lays out. Below a canvas, and below layers stretched over all of it, the
// parent is the whole screen: a stretched layer covers it too, anything else lays out in the
// safe area. Deeper down, children lay out in their parent.
PixelRect placed_rect(const SceneObject& child, const PixelRect& parent_rect, bool parent_is_screen,
                      const UiScreen& screen, float scale) {
    // With a 1280x720 screen and a left inset of 40, a fully stretched layer gets x 0 to 1280,
    // while a child of that layer anchored to the left edge measures from x 40.
    if (!parent_is_screen) {
        return child_rect(child, parent_rect, scale);
    }
    return covers_whole_parent(child) ? screen.full() : child_rect(child, screen.safe(), scale);
}

void collect_canvases(SceneObject& object, std::vector<Canvas*>& out) {
    if (!object.active_in_hierarchy()) {
        return;
    }
    if (Canvas* canvas = object.get_component<Canvas>()) {
        if (!canvas->is_active_and_enabled()) {
            return;  // hides every canvas nested inside it too
        }
        // Added before its children are visited, so an outer canvas precedes the ones nested in it
        // when their sort orders are equal.
        out.push_back(canvas);
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (SceneObject* child = object.child(i)) {
            collect_canvases(*child, out);
        }
    }
}

void walk_children(const SceneObject& parent, const PixelRect& parent_rect, bool parent_is_screen,
                   const UiScreen& screen, float scale, std::vector<UiNode>& out) {
    for (std::size_t i = 0; i < parent.child_count(); ++i) {
        SceneObject* child = parent.child(i);
        // A nested canvas is skipped with its whole subtree, since visible_canvases lists it
        // separately and its own walk uses its own scale.
        if (child == nullptr || !child->active_in_hierarchy() ||
            child->get_component<Canvas>() != nullptr) {
            continue;
        }
        const PixelRect rect = placed_rect(*child, parent_rect, parent_is_screen, screen, scale);
        out.push_back({child, rect});
        // The flag survives only through an unbroken run of stretched layers. Once one object is
        // placed any other way, everything below it uses ordinary parent rects.
        walk_children(*child, rect, parent_is_screen && covers_whole_parent(*child), screen, scale,
                      out);
    }
}

}  // namespace

glm::ivec2 current_screen_size(const Engine& engine) {
    const Input* input = engine.service<Input>();
    if (input == nullptr || input->screen_size().x <= 0 || input->screen_size().y <= 0) {
        return kDefaultScreen;
    }
    return input->screen_size();
}

UiScreen current_screen(const Engine& engine) {
    const Input* input = engine.service<Input>();
    if (input == nullptr || input->screen_size().x <= 0 || input->screen_size().y <= 0) {
        return UiScreen(kDefaultScreen);
    }
    return UiScreen(input->screen_size(), input->safe_area_insets());
}

UiScreen screen_for_target(const Engine& engine, glm::ivec2 size) {
    const Input* input = engine.service<Input>();
    // Insets are measured in pixels of the Input's screen, so they are applied only to a target of
    // exactly that size.
    if (input != nullptr && input->screen_size() == size) {
        return UiScreen(size, input->safe_area_insets());
    }
    return UiScreen(size);
}

Canvas* canvas_of(const SceneObject& object) {
    return object.get_component_in_parent<Canvas>();
}

bool canvas_visible(const Canvas& canvas) {
    if (!canvas.is_active_and_enabled()) {
        return false;
    }
    // Applies the rule that collect_canvases enforces by not descending into a disabled canvas;
    // keep the two in step.
    for (SceneObject* o = canvas.object().parent(); o != nullptr; o = o->parent()) {
        if (const Canvas* outer = o->get_component<Canvas>();
            outer != nullptr && !outer->enabled()) {
            return false;
        }
    }
    return true;
}

bool button_accepts_input(const Button& button) {
    if (!button.interactable || !button.is_active_and_enabled()) {
        return false;
    }
    const Canvas* canvas = canvas_of(button.object());
    return canvas != nullptr && canvas_visible(*canvas);
}

bool ui_rect_of(const SceneObject& object, const UiScreen& screen, PixelRect& out) {
    if (const ScreenElement* element = object.get_component<ScreenElement>()) {
        out = element->pixel_rect(screen);
        return true;
    }
    // The chain from the object up to (not including) its canvas, then placed top-down.
    std::vector<const SceneObject*> chain;
    const SceneObject* o = &object;
    const Canvas* canvas = nullptr;
    // An object that carries a Canvas itself leaves the chain empty and gets the full screen rect.
    for (; o != nullptr; o = o->parent()) {
        canvas = o->get_component<Canvas>();
        if (canvas != nullptr) {
            break;
        }
        chain.push_back(o);
    }
    if (canvas == nullptr) {
        return false;
    }
    const float scale = canvas->scale_for(screen);
    PixelRect rect = screen.full();
    bool is_screen = true;
    // The chain was filled from the object upwards, so it is read in reverse to have each parent's
    // rect ready before its child needs it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        rect = placed_rect(**it, rect, is_screen, screen, scale);
        is_screen = is_screen && covers_whole_parent(**it);
    }
    out = rect;
    return true;
}

std::vector<Canvas*> visible_canvases(const Scene& scene) {
    std::vector<Canvas*> canvases;
    std::vector<SceneObject*> roots;
    visible_canvases(scene, canvases, roots);
    return canvases;
}

void visible_canvases(const Scene& scene, std::vector<Canvas*>& out,
                      std::vector<SceneObject*>& roots) {
    out.clear();
    scene.roots(roots);
    for (SceneObject* root : roots) {
        collect_canvases(*root, out);
    }
    // Insertion sort: stable like std::stable_sort without its buffer, and a scene has few
    // canvases.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* moving = out[i];
        std::size_t j = i;
        // The strict comparison keeps ties in hierarchy order: sort orders 1, 0, 1 become 0, 1, 1
        // with the first 1 still ahead of the last.
        for (; j > 0 && moving->sort_order < out[j - 1]->sort_order; --j) {
            out[j] = out[j - 1];
        }
        out[j] = moving;
    }
}

// Appends without clearing, so a caller that reuses its list empties it first. The canvas's own
// object is the first node added, which puts it beneath its children.
void walk_canvas(const Canvas& canvas, const UiScreen& screen, std::vector<UiNode>& out) {
    const PixelRect rect = screen.full();
    out.push_back({&canvas.object(), rect});
    walk_children(canvas.object(), rect, true, screen, canvas.scale_for(screen), out);
}

}  // namespace triform
