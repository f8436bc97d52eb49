#pragma once
// An automatic check of what a player sees on one screen: no two controls a finger can reach
// overlap, every one lies fully on the screen and inside its safe area, and every text fits
// its box. Controls are the buttons of the visible canvases and the screen elements outside
// them (joystick knobs; an element's own child elements are its decoration, such as a knob's
// base). A control wholly under a touch-catching layer of a higher canvas (a panel's dim
// layer) is out of reach and left out.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/pixel_rect.h"
#include "platform/ui/ui_screen.h"

namespace triform {

class Scene;

// The width and the height (ascent plus descent) of a line of text at a pixel size.
using TextMeasure = std::function<glm::vec2(std::string_view text, float pixel_size)>;

struct LayoutControl {
    std::string path;
    PixelRect rect;
};

// The controls within a finger's reach on this screen, in draw order.
std::vector<LayoutControl> reachable_controls(const Scene& scene, const UiScreen& screen);

// Every problem as one line naming the element(s) and the screen size; empty when all is well.
std::vector<std::string> check_layout(const Scene& scene, const UiScreen& screen,
                                      const TextMeasure& measure);

}  // namespace triform
