#pragma once
// A started scene with the user interface installed, an Input service the tests feed, and
// helpers to build canvases and buttons and to step real engine frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_module.h"

namespace triform {

// Readable failures for rects and colours.
inline void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{min (" << r.min.x << ", " << r.min.y << "), size (" << r.size.x << ", " << r.size.y
        << ")}";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "[" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "]";
}

}  // namespace triform

namespace triform::ui_test {

// A target for button bindings: counts the operations called on it by name.
struct ShopProbe : Behaviour {
    static void reflect(TypeBuilder<ShopProbe>& t) {
        t.op("Pause", &ShopProbe::pause).op("Buy", &ShopProbe::buy).op("Give", &ShopProbe::give);
    }
    void pause() { ++pauses; }
    void buy(const std::string& item) { bought.push_back(item); }
    void give(int coins) { given += coins; }

    int pauses = 0;
    std::vector<std::string> bought;
    int given = 0;
};

inline void register_test_types() {
    register_ui_types();
    register_type<ShopProbe>("ShopProbe");
}

// Error lines logged since the last drain.
inline std::vector<std::string> drain_errors() {
    std::vector<std::string> errors;
    for (const log::Line& line : log::drain_recorded()) {
        if (line.level == log::Level::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

// A button and how often each of its events reached a code listener.
struct Counted {
    Button* button;
    int downs = 0, ups = 0, clicks = 0;
};

class UiFixture : public testing::Test {
  protected:
    UiFixture() {
        log::set_console_enabled(false);
        register_test_types();
        install_ui(engine_);
        input_.set_screen_size({1280, 720});
        engine_.set_service<Input>(&input_);
        scene_owner_ = engine_.make_scene("ui");
        scene_ = scene_owner_.get();
        log::drain_recorded();
    }

    Scene& scene() { return *scene_; }
    UiSystem& ui() { return *scene_->system<UiSystem>(); }

    Canvas& make_canvas(const std::string& name, int sort_order = 0) {
        Canvas& canvas = scene_->create_object(name).add_component<Canvas>();
        canvas.sort_order = sort_order;
        return canvas;
    }
    // An element anchored at the bottom-left corner of its parent: rect (x, y, w, h) in
    // reference pixels.
    SceneObject& make_element(const std::string& name, SceneObject& parent, glm::vec4 rect) {
        SceneObject& object = scene_->create_object(name, &parent);
        UiRect& layout = object.add_component<UiRect>();
        layout.anchor_min = layout.anchor_max = layout.pivot = glm::vec2(0.0f);
        layout.anchored_position = {rect.x, rect.y};
        layout.size_delta = {rect.z, rect.w};
        return object;
    }
    // A button with an Image that counts its events.
    Counted& make_button(const std::string& name, SceneObject& parent, glm::vec4 rect) {
        SceneObject& object = make_element(name, parent, rect);
        object.add_component<Image>();
        auto counted = std::make_unique<Counted>();
        Counted* c = counted.get();
        c->button = &object.add_component<Button>();
        c->button->add_pointer_down_listener([c] { ++c->downs; });
        c->button->add_pointer_up_listener([c] { ++c->ups; });
        c->button->add_click_listener([c] { ++c->clicks; });
        counted_.push_back(std::move(counted));
        return *c;
    }

    void start() {
        engine_.adopt_scene(std::move(scene_owner_));
        frame();
    }
    void frame() {
        input_.begin_frame();
        engine_.step(1.0f / 60.0f);
    }
    // A finger down at `from` for one frame, then lifted at `to` (or cancelled).
    void touch(glm::vec2 from, glm::vec2 to, bool cancel = false, int finger = 3) {
        input_.finger_down(finger, from);
        frame();
        if (cancel) {
            input_.finger_cancel(finger);
        } else {
            input_.finger_up(finger, to);
        }
        frame();
    }
    void touch(glm::vec2 at) { touch(at, at); }

    // Input and the counters outlive the engine, whose teardown still reaches the scene.
    Input input_;
    std::vector<std::unique_ptr<Counted>> counted_;
    Engine engine_;
    std::unique_ptr<Scene> scene_owner_;
    Scene* scene_ = nullptr;
};

}  // namespace triform::ui_test
