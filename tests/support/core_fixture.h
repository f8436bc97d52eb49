/*
 * Gives a test an engine and a scene that stays idle until start() hands it to the engine. A test
 * creates objects, attaches behaviours with add(), calls start() once and then steps frames.
 * Recorder behaviours all append to one journal, so its order is the order of calls across
 * objects.
 */
#pragma once
// A one-line test context: an engine with an empty started scene, a journal of lifecycle
// calls, and helpers to step frames in simulated time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace triform {

class CoreFixture : public testing::Test {
  public:
    // Writes every lifecycle call to the fixture's journal as "<label>.<call>".
    struct Recorder : Behaviour {
        CoreFixture* fixture = nullptr;
        std::string label;
        // Off by default: physics steps are still counted in physics_steps but add no journal
        // entries.
        bool record_physics = false;
        int frames = 0;
        int physics_steps = 0;
        // Negative until the first on_frame, so a test can tell that no frame has run.
        float last_delta = -1.0f;

        Recorder(CoreFixture* owner, std::string name) : fixture(owner), label(std::move(name)) {}

        void note(const char* call) {
            if (fixture != nullptr) {
                fixture->journal_add(label + "." + call);
            }
        }
        void on_created() override { note("created"); }
        void on_enabled() override { note("enabled"); }
        void on_first_frame() override { note("first"); }
        void on_frame() override {
            ++frames;
            last_delta = time().delta_time();
            note("frame");
        }
        void on_late_frame() override { note("late"); }
        void on_physics_step() override {
            ++physics_steps;
            if (record_physics) {
                note("physics");
            }
        }
        void on_disabled() override { note("disabled"); }
        void on_destroyed() override { note("destroyed"); }
    };

    CoreFixture() {
        scene_owner_ = engine_.make_scene("test");
        scene_ = scene_owner_.get();
    }

    Engine& engine() { return engine_; }
    Scene& scene() { return *scene_; }

    SceneObject& create(std::string name, SceneObject* parent = nullptr) {
        return scene_->create_object(std::move(name), parent);
    }
    // Passes the fixture and the label to T's constructor, so T must accept the same two arguments
    // as Recorder.
    template <typename T>
    T& add(SceneObject& object, std::string label) {
        return object.add_component<T>(this, std::move(label));
    }
    // Moves the ownership only and steps no frame. scene() and create() go on working through the
    // plain pointer scene_.
    void start() { engine_.adopt_scene(std::move(scene_owner_)); }
    void step(float seconds = 1.0f / 60.0f) { engine_.step(seconds); }
    void step_seconds(double seconds, float frame = 1.0f / 60.0f) {
        // Rounds to the nearest whole frame: at 1/60 s, 0.5 s gives 30 frames, 0.01 s gives one
        // and 0.005 s gives none.
        const int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_.step(frame);
        }
    }

    const std::vector<std::string>& journal() const { return journal_; }
    void journal_add(std::string entry) { journal_.push_back(std::move(entry)); }
    void clear_journal() { journal_.clear(); }

  private:
    std::vector<std::string> journal_;  // first: the engine's teardown still writes to it
    Engine engine_;
    std::unique_ptr<Scene> scene_owner_;
    Scene* scene_ = nullptr;
};

}  // namespace triform
