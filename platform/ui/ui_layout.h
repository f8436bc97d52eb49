#pragma once
// Where user-interface elements are on the screen, and which of them are shown. Each canvas
// covers the screen; below it every object with a UiRect is placed inside its parent's rect
// and every object without one fills its parent. A canvas inside another canvas's tree
// starts its own tree (with its own sort order and scale). A canvas's children lay out in the
// screen's safe area, but for those stretched over all of it (see canvas.h).
#include <glm/vec2.hpp>
#include <vector>

#include "platform/ui/pixel_rect.h"
#include "platform/ui/ui_screen.h"

namespace triform {

class Button;
class Canvas;
class Engine;
class Scene;
class SceneObject;

// The screen the player sees: the engine's Input screen size, else 1280x720.
glm::ivec2 current_screen_size(const Engine& engine);
// The same with the Input's safe area.
UiScreen current_screen(const Engine& engine);
// A render target of `size` pixels: the Input's safe area when it is the Input's screen.
UiScreen screen_for_target(const Engine& engine, glm::ivec2 size);

// The canvas whose tree holds this object (the nearest on it or above it), or null.
Canvas* canvas_of(const SceneObject& object);
// Drawn and touchable: active, enabled, and no enclosing canvas is disabled.
bool canvas_visible(const Canvas& canvas);
// A button may be pressed: active, enabled, interactable, under a visible canvas.
bool button_accepts_input(const Button& button);

// The pixel rect of an element on a screen of `screen` pixels: a canvas element's laid-out
// rect, or a ScreenElement's rect. False (and `out` untouched) for objects that are neither.
bool ui_rect_of(const SceneObject& object, const UiScreen& screen, PixelRect& out);

// Visible canvases in draw order: ascending sort order, ties in hierarchy order.
std::vector<Canvas*> visible_canvases(const Scene& scene);
// The same into `out`, with `roots` as room for the scene's roots: lists kept by a caller
// that asks every frame.
void visible_canvases(const Scene& scene, std::vector<Canvas*>& out,
                      std::vector<SceneObject*>& roots);

struct UiNode {
    SceneObject* object;
    PixelRect rect;
};
// The active objects of a canvas's tree in draw order (pre-order, later siblings on top),
// with their rects; nested canvases' trees are left to those canvases.
void walk_canvas(const Canvas& canvas, const UiScreen& screen, std::vector<UiNode>& out);

}  // namespace triform
