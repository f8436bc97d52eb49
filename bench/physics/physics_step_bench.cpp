// One physics step of a busy level: 200 enemy capsules and 2,000 bullet triggers, all moved
// by game code every step, on a ground box. The platform layer (engine step with the
// physics world, notifications included) against raw Bullet stepping the same bodies with
// the same transform updates.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/primitive_colliders.h"

namespace triform {
namespace {

constexpr int kEnemies = 200;
constexpr int kBullets = 2000;
constexpr float kArena = 60.0f;
// Both sides advance by this same 0.02 s, so one iteration means one step in either benchmark.
constexpr float kStep = 0.02f;

// Where everything starts and how it moves, shared by both sides.
struct Layout {
    std::vector<glm::vec3> enemy_home;
    std::vector<glm::vec3> bullet_start;
    std::vector<glm::vec3> bullet_velocity;

    // The generator is seeded here and drawn from in a fixed order, so adding or reordering a draw
    // changes the positions that follow it.
    Layout() {
        unsigned seed = 12345u;
        auto random = [&seed] {
            // A linear congruential step that relies on unsigned arithmetic wrapping around.
            seed = seed * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24
            // gives a value from 0 up to but not including 1.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kEnemies; ++i) {
            enemy_home.push_back({(random() - 0.5f) * kArena, 1.0f, (random() - 0.5f) * kArena});
        }
        for (int i = 0; i < kBullets; ++i) {
            // Heights run from 0.5 to 2.0, so bullets fly at the level of the capsules, whose
            // centres are at y = 1.
            bullet_start.push_back(
                {(random() - 0.5f) * kArena, 0.5f + random() * 1.5f, (random() - 0.5f) * kArena});
            const float angle = random() * 6.2831853f;
            bullet_velocity.push_back(glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 15.0f);
        }
    }
};

// Built on first use and then shared, so both benchmarks read identical starting data.
const Layout& layout() {
    static const Layout instance;
    return instance;
}

// Circles the enemy's home at radius 2, one radian per second. The index shifts the phase so that
// enemies do not move in step. The result depends only on the index and the time, which lets both
// sides reproduce the same motion.
glm::vec3 enemy_position(int i, double t) {
    const float phase = static_cast<float>(t) + static_cast<float>(i);
    return layout().enemy_home[i] + glm::vec3(std::cos(phase), 0.0f, std::sin(phase)) * 2.0f;
}

// Folds a coordinate back into -30 to 30. `fmod` keeps the sign of its input, hence the added
// arena length and the second `fmod`: -31 gives -1, then 59, and ends at 29, while 31 ends at -29.
float wrap(float v) {
    const float half = kArena * 0.5f;
    return std::fmod(std::fmod(v + half, kArena) + kArena, kArena) - half;
}

// Computed from the start point each time rather than accumulated. Only x and z wrap, because the
// velocity has no vertical part.
glm::vec3 bullet_position(int i, double t) {
    const glm::vec3 p =
        layout().bullet_start[i] + layout().bullet_velocity[i] * static_cast<float>(t);
    return {wrap(p.x), p.y, wrap(p.z)};
}

struct EnemyWalk : Behaviour {
    int index = 0;
    void on_physics_step() override {
        object().set_position(enemy_position(index, time().fixed_time));
    }
};

struct BulletFlight : Behaviour {
    int index = 0;
    int hits = 0;
    void on_physics_step() override {
        object().set_position(bullet_position(index, time().fixed_time));
    }
    void on_trigger_begin(const CollisionInfo&) override { ++hits; }
};

void BM_PlatformPhysicsStep(benchmark::State& state) {
    register_physics_types();
    Engine engine;
    install_physics(engine);
    auto scene = engine.make_scene("arena");
    auto& ground = scene->create_object("ground").add_component<BoxCollider>();
    // The ground reaches 35 units from the centre, beyond the 32 an enemy can reach (home at 30
    // plus its circle of 2). Its centre at -0.5 puts the top at y = 0.
    ground.size = {kArena + 10.0f, 1.0f, kArena + 10.0f};
    ground.object().set_position({0, -0.5f, 0});
    for (int i = 0; i < kEnemies; ++i) {
        SceneObject& enemy = scene->create_object("enemy");
        enemy.set_position(enemy_position(i, 0.0));
        enemy.add_component<CapsuleCollider>();
        enemy.add_component<EnemyWalk>().index = i;
    }
    for (int i = 0; i < kBullets; ++i) {
        SceneObject& bullet = scene->create_object("bullet");
        bullet.set_position(bullet_position(i, 0.0));
        auto& c = bullet.add_component<SphereCollider>();
        c.radius = 0.1f;
        c.is_trigger = true;
        bullet.add_component<BulletFlight>().index = i;
    }
    engine.adopt_scene(std::move(scene));
    for (int i = 0; i < 10; ++i) {
        engine.step(kStep);  // past the first moves that turn colliders kinematic
    }
    for (auto _ : state) {
        engine.step(kStep);  // exactly one physics step
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlatformPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above, so they are declared first and destroyed
    // after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    // Bullet takes half extents: 35, 0.5 and 35 describe the same 70 by 1 by 70 box as the
    // platform side.
    btBoxShape ground_shape(btVector3((kArena + 10.0f) * 0.5f, 0.5f, (kArena + 10.0f) * 0.5f));
    btCollisionObject ground;
    ground.setCollisionShape(&ground_shape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // The XOR clears the static bit from the mask, so the ground is not paired with other static
    // objects.
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

    // Bullet stores plain pointers to the object and its shape. The caller must keep both alive
    // until the object is taken out of the world.
    auto make_mover = [&](btCollisionShape& shape, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Keeps the movers from going to sleep, since Bullet skips collision checks between two
        // inactive objects.
        object->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        return object;
    };
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> enemies, bullets;
    for (int i = 0; i < kEnemies; ++i) {
        // The height argument excludes the round caps, so the capsule is 1 + 2 * 0.5 = 2 units
        // tall.
        shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
        enemies.push_back(make_mover(*shapes.back(), false));
    }
    for (int i = 0; i < kBullets; ++i) {
        shapes.push_back(std::make_unique<btSphereShape>(0.1f));
        bullets.push_back(make_mover(*shapes.back(), true));
    }
    double t = 0.0;
    auto advance = [&] {
        t += kStep;
        for (int i = 0; i < kEnemies; ++i) {
            const glm::vec3 p = enemy_position(i, t);
            enemies[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        for (int i = 0; i < kBullets; ++i) {
            const glm::vec3 p = bullet_position(i, t);
            bullets[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        // With zero substeps Bullet uses a variable time step: it simulates the passed 0.02 s once
        // instead of collecting time for its internal fixed step.
        world.stepSimulation(kStep, 0);
    };
    for (int i = 0; i < 10; ++i) {
        advance();
    }
    for (auto _ : state) {
        advance();
    }
    state.SetItemsProcessed(state.iterations());
    // The objects are declared after the world and so are destroyed before it. Removing them first
    // keeps the world's destructor from reaching freed objects.
    for (auto& o : enemies) {
        world.removeCollisionObject(o.get());
    }
    for (auto& o : bullets) {
        world.removeCollisionObject(o.get());
    }
    world.removeCollisionObject(&ground);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace triform
