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

PixelRect screen_rect(glm::ivec2 screen) {
    return {glm::vec2(0.0f), glm::vec2(screen)};
}

PixelRect child_rect(const SceneObject& object, const PixelRect& parent, float scale) {
    const UiRect* rect = object.get_component<UiRect>();
    return rect != nullptr ? rect->place_in(parent, scale) : parent;
}

void collect_canvases(SceneObject& object, std::vector<Canvas*>& out) {
    if (!object.active_in_hierarchy()) {
        return;
    }
    if (Canvas* canvas = object.get_component<Canvas>()) {
        if (!canvas->is_active_and_enabled()) {
            return;  // hides every canvas nested inside it too
        }
        out.push_back(canvas);
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (SceneObject* child = object.child(i)) {
            collect_canvases(*child, out);
        }
    }
}

void walk_children(const SceneObject& parent, const PixelRect& parent_rect, float scale,
                   std::vector<UiNode>& out) {
    for (std::size_t i = 0; i < parent.child_count(); ++i) {
        SceneObject* child = parent.child(i);
        if (child == nullptr || !child->active_in_hierarchy() ||
            child->get_component<Canvas>() != nullptr) {
            continue;
        }
        const PixelRect rect = child_rect(*child, parent_rect, scale);
        out.push_back({child, rect});
        walk_children(*child, rect, scale, out);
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

Canvas* canvas_of(const SceneObject& object) {
    return object.get_component_in_parent<Canvas>();
}

bool canvas_visible(const Canvas& canvas) {
    if (!canvas.is_active_and_enabled()) {
        return false;
    }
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

bool ui_rect_of(const SceneObject& object, glm::ivec2 screen, PixelRect& out) {
    if (const ScreenElement* element = object.get_component<ScreenElement>()) {
        out = element->pixel_rect(screen);
        return true;
    }
    // The chain from the object up to (not including) its canvas, then placed top-down.
    std::vector<const SceneObject*> chain;
    const SceneObject* o = &object;
    const Canvas* canvas = nullptr;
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
    PixelRect rect = screen_rect(screen);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        rect = child_rect(**it, rect, scale);
    }
    out = rect;
    return true;
}

std::vector<Canvas*> visible_canvases(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (SceneObject* root : scene.roots()) {
        collect_canvases(*root, canvases);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    return canvases;
}

void walk_canvas(const Canvas& canvas, glm::ivec2 screen, std::vector<UiNode>& out) {
    const PixelRect rect = screen_rect(screen);
    out.push_back({&canvas.object(), rect});
    walk_children(canvas.object(), rect, canvas.scale_for(screen), out);
}

}  // namespace triform
