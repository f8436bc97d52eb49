/*
 * Drives animation tests in a fixed order: objects are built through create, start hands the scene
 * to the engine, and step_seconds then moves time on frame by frame. The raw scene pointer
 * outlives that handover, so objects can still be reached afterwards. Log lines are shared by the
 * whole process and vanish when drained, so the fixture collects the errors itself and counts them
 * on request.
 */
#pragma once
// An engine with the animation system installed, a scene to build in, and clips written as
// the JSON that scene files carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

class AnimFixture : public testing::Test {
  public:
    AnimFixture() {
        log::set_console_enabled(false);
        register_anim_types();
        install_animation(engine_);
        owner_ = engine_.make_scene("anim");
        scene_ = owner_.get();
        // Discards what the setup logged, so that the error counts start from nothing.
        log::drain_recorded();
    }

    SceneObject& create(std::string name, SceneObject* parent = nullptr) {
        return scene_->create_object(std::move(name), parent);
    }
    // Meant to be called once, since the scene pointer is empty afterwards.
    void start() { engine_.adopt_scene(std::move(owner_)); }
    // Steps whole frames of 1/60 s; rounds to the nearest frame count.
    void step_seconds(double seconds) {
        // Adding a half before truncating absorbs floating-point error: 0.5 - 1/60 seconds is
        // about 29 frames, and a result a hair below 29 would otherwise become 28.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_.step(1.0f / 60.0f);
        }
    }
    Engine& engine() { return engine_; }

    // Error lines logged since the fixture started (or forget_errors) containing all `parts`.
    int errors_containing(std::initializer_list<std::string> parts) {
        // Draining empties the log, so errors are moved into errors_ and kept. Counts are
        // therefore cumulative: asking again includes the earlier matches until forget_errors is
        // called.
        for (log::Line& line : log::drain_recorded()) {
            if (line.level == log::Level::Error) {
                errors_.push_back(std::move(line.text));
            }
        }
        return static_cast<int>(std::count_if(errors_.begin(), errors_.end(), [&](const auto& e) {
            return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) {
                return e.find(p) != std::string::npos;
            });
        }));
    }
    void forget_errors() {
        log::drain_recorded();
        errors_.clear();
    }

    template <typename T>
    static T decode(const nlohmann::json& j) {
        // Refuses every object reference, so only plain data can be decoded here.
        struct NoRefs : RefContext {
            bool resolve(const nlohmann::json&, ObjectRef&, std::string&) const override {
                return false;
            }
            bool template_exists(std::string_view) const override { return false; }
        } refs;
        T value{};
        std::string error;
        // A failure is recorded but does not stop the test; the value is returned either way.
        EXPECT_TRUE(FieldCodec<T>::decode(j, value, refs, error)) << error;
        return value;
    }

    // A clip moving `path` along x from 0 to `distance` over `length` seconds.
    static AnimationClip slide(const std::string& name, float length, bool loop,
                               const std::string& path = "", float distance = 10.0f) {
        // No length is written, so it follows from the last key. At time t, x is distance * t /
        // length: with the default distance and a length of 1, 0.25 seconds gives 2.5.
        return decode<AnimationClip>({{"name", name},
                                      {"loop", loop},
                                      {"tracks",
                                       {{{"path", path},
                                         {"property", "position"},
                                         {"keys",
                                          {{{"time", 0}, {"value", {0, 0, 0}}},
                                           {{"time", length}, {"value", {distance, 0, 0}}}}}}}}});
    }

  private:
    std::vector<std::string> errors_;
    Engine engine_;
    // Declared after the engine, so a scene that was never started is destroyed before it.
    std::unique_ptr<Scene> owner_;
    Scene* scene_ = nullptr;
};

}  // namespace triform
