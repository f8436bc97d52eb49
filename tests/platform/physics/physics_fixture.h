/*
 * Gives physics tests a running engine and a scene that they drive by hand. A test fills the scene
 * through the create helpers while the fixture still owns it, then calls start(), which hands the
 * scene to the engine and looks up the physics world, and then advances time with step(). The
 * world pointer is null until start() has run, whereas the scene pointer works from construction
 * on. During the steps Mover shifts its object and ContactLog turns callbacks into text entries
 * that a test can count or search.
 */
#pragma once
// An engine with physics installed and a scene to fill, stepped one physics step per frame
// in simulated time, plus behaviours that move objects and write down notifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"

namespace triform {

// Moves its object by `velocity` in each physics step, as game code moves bullets.
struct Mover : Behaviour {
    glm::vec3 velocity{0.0f};
    explicit Mover(glm::vec3 v) : velocity(v) {}
    void on_physics_step() override {
        object().set_position(object().position() + velocity * time().delta_time());
    }
};

// Writes every notification as "<kind>:<other name>" with the own position at that time.
struct ContactLog : Behaviour {
    struct Entry {
        std::string what;
        glm::vec3 position;
        CollisionInfo info;
    };
    std::vector<Entry> entries;

    void note(const char* kind, const CollisionInfo& info) {
        // The other object can be gone by the time of the callback, in which case "?" stands in
        // for its name. The position is read now because the object may move on before the test
        // looks.
        entries.push_back({std::string(kind) + ":" + (info.other ? info.other->name() : "?"),
                           object().position(), info});
    }
    void on_trigger_begin(const CollisionInfo& i) override { note("trigger_begin", i); }
    void on_trigger_stay(const CollisionInfo& i) override { note("trigger_stay", i); }
    void on_trigger_end(const CollisionInfo& i) override { note("trigger_end", i); }
    void on_collision_begin(const CollisionInfo& i) override { note("collision_begin", i); }
    void on_collision_stay(const CollisionInfo& i) override { note("collision_stay", i); }
    void on_collision_end(const CollisionInfo& i) override { note("collision_end", i); }

    int count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.what == what ? 1 : 0;
        }
        return n;
    }
    // Returns null when nothing matches. The pointer refers into `entries`, so a later
    // notification can invalidate it; read it before stepping again.
    const Entry* first(const std::string& what) const {
        for (const Entry& e : entries) {
            if (e.what == what) {
                return &e;
            }
        }
        return nullptr;
    }
};

class PhysicsFixture : public testing::Test {
  protected:
    // The types are registered and physics is installed before the scene is made.
    PhysicsFixture() {
        register_physics_types();
        install_physics(engine);
        owner = engine.make_scene("physics");
        scene = owner.get();
    }

    SceneObject& create(std::string name, glm::vec3 position = glm::vec3(0.0f)) {
        SceneObject& o = scene->create_object(std::move(name));
        o.set_position(position);
        return o;
    }
    // Size and trigger flag are set after the component is added, which is early enough as long as
    // the scene has not been started.
    BoxCollider& box(std::string name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        auto& c = create(std::move(name), position).add_component<BoxCollider>();
        c.size = size;
        c.is_trigger = trigger;
        return c;
    }
    SphereCollider& sphere(std::string name, glm::vec3 position, float radius,
                           bool trigger = false) {
        auto& c = create(std::move(name), position).add_component<SphereCollider>();
        c.radius = radius;
        c.is_trigger = trigger;
        return c;
    }

    void start() {
        // Ownership moves to the engine and `owner` becomes null, but `scene` still points at the
        // same object and stays usable.
        engine.adopt_scene(std::move(owner));
        world = scene->system<PhysicsWorld>();
        ASSERT_NE(world, nullptr);
    }
    // One frame of exactly one physics step.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            engine.step(engine.time().fixed_delta);
        }
    }

    // Declared before `owner` so that it is destroyed after it: a scene that was never started
    // goes away while its engine still exists.
    Engine engine;
    std::unique_ptr<Scene> owner;
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
};

}  // namespace triform
