#pragma once
// The user interface of one scene: routes touches to buttons before the frame calls, runs
// scripted presses, and lists what to draw.
//
// Touches: a touch that begins over a button presses it (pointer-down). When it ends, the
// button always gets pointer-up (so held actions such as firing stop), and a click too when
// the touch ends over the same button and the button still accepts input. A cancelled touch
// releases without a click. The button under a point is found from the top: canvases by
// descending sort order, then elements from the last drawn; the first element that catches
// pointers (an Image or Text with raycastTarget, or a Button) decides, and the press goes to
// the nearest enabled Button on it or above it, if that button accepts input.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/scene_system.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"

namespace triform {

class Button;
class Canvas;
class Input;
class Scene;
class SceneObject;
class ScreenElement;

class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}

    void before_frame(float delta_seconds) override;
    void end_of_frame() override;

    // Scripted presses, under the same rules as touches. Return false when the button
    // ignores them (not interactable, disabled, inactive, canvas hidden). pointer_up
    // releases a scripted press even if the button stopped accepting input meanwhile.
    bool click(Button& button);
    bool pointer_down(Button& button);
    bool pointer_up(Button& button);

    // The button a touch at `pixel` would press, or null (nothing there, or blocked).
    Button* button_at(glm::vec2 pixel, const UiScreen& screen) const;

    // Whether a touch-catching layer of a visible canvas (a panel's dim layer, the shop's
    // shade) wholly covers `rect`: screen elements under it (joystick knobs) neither draw nor
    // take touches, so a panel is never played through.
    bool covered_by_canvas(const PixelRect& rect, const UiScreen& screen) const;

    // Every visible canvas in sort order, then the overlay commands.
    void build_draw_list(const UiScreen& screen, std::vector<UiDrawCommand>& out) const;

    Overlay& overlay() { return overlay_; }

    // A short message along the bottom of the screen for `seconds` of real time, above every
    // canvas ("No web browser could be opened"). A new one replaces the one showing.
    void show_notice(std::string text, double seconds = 2.5);
    // The message showing now, or empty.
    const std::string& notice() const;

    // Lifts `finger` at `position` once this frame is over, so a press and its release land
    // in two frames (the runner's taps).
    void release_after_frame(Input& input, int finger, glm::vec2 position);

  private:
    static constexpr int kScriptedFinger = -1;
    struct Press {
        int finger;
        Ref<Button> button;
    };
    struct PendingRelease {
        Input* input;
        int finger;
        glm::vec2 position;
    };

    void press(int finger, Button& button);
    // Ends the press of `finger` (and, for scripted presses, of `only`): pointer-up, and a
    // click when `click_at` is given and still over the same accepting button.
    bool release(int finger, const Button* only, const glm::vec2* click_at, const UiScreen& screen);
    void refresh_pressed(Button& button) const;

    Scene& scene_;
    std::vector<Press> presses_;
    std::vector<PendingRelease> pending_releases_;
    Overlay overlay_;
    std::string notice_;
    double notice_until_ = 0.0;
    // Room the per-frame queries reuse, so that a frame allocates nothing for them.
    mutable std::vector<Canvas*> canvases_;
    mutable std::vector<SceneObject*> roots_;
    mutable std::vector<UiNode> nodes_;
    mutable std::vector<const ScreenElement*> loose_;
};

}  // namespace triform
