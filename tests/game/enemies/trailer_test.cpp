// The showcase director's phases and hand-over, its bullets, the props and the pointer.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/enemies/arrow_direction.h"
#include "game/enemies/object_trow.h"
#include "game/enemies/particl_detec.h"
#include "game/enemies/trailor_script.h"
#include "game/enemies/trailorenembulle_tscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/render/trail_renderer.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Checks a timed showcase and several physics props by stepping frames and looking at what moved,
// fired or vanished. ShowcaseTest sets up the director's guns and targets, then finds live bullets
// by the name of their copies and by their place, since the two battles are fought far apart.
// PropsTest lays a floor without a rigid body and puts crates on it, so that a shove shows as
// distance travelled. Collision and trigger handlers are called directly with a tagged object,
// while the shoves themselves come from the stepped simulation.
constexpr const char* kShot = "Showcase Bullet(Clone)";

// Player guns stand near z = -50 and land guns near x = 50, so a bullet's place tells which group
// fired it. Both targets are 200 units from the origin, well outside the areas searched for
// bullets.
class ShowcaseTest : public GameFixture {
  protected:
    ShowcaseTest() {
        SceneObject& director_object = create("Director");
        director = &director_object.add_component<trailorScript>();
        director->bullet = TemplateRef{"Showcase Bullet"};
        auto gun = [&](const char* name, glm::vec3 at) {
            SceneObject& g = create(name);
            g.set_position(at);
            return g.ref();
        };
        director->sharkgunpoint1 = gun("Shark Gun 1", {-2.0f, 0.0f, -50.0f});
        director->sharkgunpoint2 = gun("Shark Gun 2", {2.0f, 0.0f, -50.0f});
        director->subgunpoint = gun("Sub Gun", {0.0f, -2.0f, -50.0f});
        director->SubenemGunpoint = gun("Enemy Sub Gun", {0.0f, 0.0f, 50.0f});
        director->enemy1Gunpoint = gun("Enemy Gun 1", {50.0f, 1.0f, 0.0f});
        director->enemy2Gunpoint = gun("Enemy Gun 2", {50.0f, 1.0f, 5.0f});
        director->enemy3Gunpoint = gun("Enemy Gun 3", {50.0f, 1.0f, -5.0f});
        director->gunpointenem4 = gun("Enemy Gun 4", {55.0f, 1.0f, 0.0f});
        director->robot = gun("Robot", {200.0f, 0.0f, 0.0f});
        director->enemsubmarine = gun("Enemy Sub", {0.0f, 0.0f, 200.0f});
    }
    // Live copies of the shot near a point.
    int shots_near(glm::vec3 at, float within) {
        int count = 0;
        for (SceneObject* root : scene().roots()) {
            // Objects marked for destruction can still be listed among the roots, so they are left
            // out of the count.
            if (root->name() == kShot && !root->pending_destroy() &&
                glm::distance(root->position(), at) < within) {
                ++count;
            }
        }
        return count;
    }
    // The radius is so large that the distance test passes for any shot in the scene.
    int shots() { return shots_near({0.0f, 0.0f, 0.0f}, 1e9f); }

    trailorScript* director = nullptr;
};

TEST_F(ShowcaseTest, SeaBattleThenLandBattleThenSilenceThenHomeAtTwentySeconds) {
    start();
    step();
    // The player side aims at the enemy submarine, the enemy guns at the robot.
    const SceneObject* shark_gun = director->sharkgunpoint1.get();
    // The gun is at (-2, 0, -50) and the enemy submarine at (0, 0, 200), which gives the direction
    // (2, 0, 250).
    EXPECT_GT(glm::dot(shark_gun->forward(), glm::normalize(glm::vec3(2.0f, 0.0f, 250.0f))),
              0.999f);

    struct Moment {
        double at;
        bool landfire;
        bool sound;
        bool sea_shots;
        bool land_shots;
    };
    // Times are seconds from the start. The rows sit close to each change: the sea battle still
    // fires at 4.9 and its shots are gone by 5.5, while the land battle fires at 13.9 and is
    // silent by 14.6. The sound flag comes later than landfire: off at 5.5, on at 6.5.
    const Moment moments[] = {
        {1.0, false, false, true, false}, {4.9, false, false, true, false},
        {5.5, true, false, false, true},  {6.5, true, true, false, true},
        {13.9, true, true, false, true},  {14.6, true, true, false, false},
        {19.9, true, true, false, false},
    };
    // One frame has been stepped already, so the clock starts at 1/60 and the first wait is
    // shortened by that much.
    double now = 1.0 / 60.0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        step_seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(director->landfire, m.landfire);
        EXPECT_EQ(director->playsoundnemBullet, m.sound);
        // Sea shots fly 0.5 s from the player guns near z = -50; land shots 0.1 s.
        EXPECT_EQ(shots_near({0.0f, 0.0f, -50.0f}, 30.0f) > 0, m.sea_shots);
        // The other land guns are each 5 units from this centre, so a radius of 8 takes in all
        // four muzzles.
        EXPECT_EQ(shots_near({50.0f, 1.0f, 0.0f}, 8.0f) > 0, m.land_shots);
        EXPECT_EQ(engine().active_scene_name(), "test");
    }
    EXPECT_EQ(shots(), 0);
    // 19.9 + 0.15 is 20.05 s, just past the hand-over; the last row of the loop still saw the
    // scene "test".
    step_seconds(0.15);
    EXPECT_EQ(engine().active_scene_name(), "Home");
}

TEST_F(ShowcaseTest, CallingThePhaseRoutineAgainDoesNotHandOverTwice) {
    start();
    step();
    step_seconds(3.0);
    // Both calls come about 3 s in. The check at about 20.1 s fits the countdown begun at the
    // start; twenty seconds counted from here would end only near 23 s.
    director->fireeee();
    director->Firee();
    step_seconds(17.1);
    EXPECT_EQ(engine().active_scene_name(), "Home");
}

class PropsTest : public GameFixture {
  protected:
    PropsTest() {
        SceneObject& ground = create("Ground");
        // A slab 1 unit thick centred at -0.5 has its top at y = 0, so a unit crate placed at y =
        // 0.5 already rests on it.
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add_component<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
    }
    SceneObject& crate(const char* name, glm::vec3 at, bool gravity = true) {
        SceneObject& c = create(name);
        c.set_position(at);
        c.add_component<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
        c.add_component<RigidBody>().use_gravity = gravity;
        return c;
    }
    void bump_prop(ObjectTrow& prop, const char* tag) {
        SceneObject& other = create(tag);
        other.set_tag(tag);
        CollisionInfo info;
        info.other = other.ref();
        prop.on_collision_begin(info);
    }
};

TEST_F(PropsTest, APlayerBumpShovesNearbyBodiesForTwoSecondsThenThePropFalls) {
    // Made without gravity so that it hovers at y = 3. The gravity check further down can then
    // pass only if something has switched it on.
    SceneObject& prop_object = crate("Prop", {0.0f, 3.0f, 0.0f}, false);
    auto& prop = prop_object.add_component<ObjectTrow>();
    SceneObject& near_box = crate("Near", {3.0f, 0.5f, 0.0f});
    SceneObject& far_box = crate("Far", {-8.0f, 0.5f, 0.0f});
    start();
    step_seconds(0.5);

    bump_prop(prop, "enemy");  // only the player sets it off
    EXPECT_FALSE(prop.me);
    bump_prop(prop, "Player");
    EXPECT_TRUE(prop.me);
    step_seconds(1.0);
    bump_prop(prop, "Player");  // a second bump does not extend the shove
    // 1.0 + 0.95 is 1.95 s after the first player bump, and the next step brings it to 2.05 s. Had
    // the second bump restarted the two seconds, the flag would still be set then.
    step_seconds(0.95);
    EXPECT_TRUE(prop.me);
    step_seconds(0.1);
    EXPECT_FALSE(prop.me);
    EXPECT_TRUE(prop_object.get_component<RigidBody>()->use_gravity);

    EXPECT_GT(glm::distance(near_box.position(), glm::vec3(3.0f, 0.5f, 0.0f)), 0.5f);
    // The small tolerance leaves room for contact settling but not for a shove.
    EXPECT_LT(glm::distance(far_box.position(), glm::vec3(-8.0f, 0.5f, 0.0f)), 0.05f);
}

TEST_F(PropsTest, TheShoveCentreStaysNearTheWorldOriginWhereverThePropStands) {
    // Far from the origin the centre (the prop's forward as a point) is beyond the 15-unit
    // radius of every body in reach: the bump shoves nothing.
    SceneObject& prop_object = crate("Prop", {40.0f, 3.0f, 0.0f}, false);
    auto& prop = prop_object.add_component<ObjectTrow>();
    SceneObject& box = crate("Near", {42.0f, 0.5f, 0.0f});
    start();
    step_seconds(0.5);
    // Taken after the half second of settling, so that movement onto the floor is not mistaken for
    // a shove.
    const glm::vec3 rest = box.position();
    bump_prop(prop, "Player");
    step_seconds(1.0);
    // The prop must still be in its shove phase here; otherwise a box at rest would prove nothing.
    EXPECT_TRUE(prop.me);
    EXPECT_LT(glm::distance(box.position(), rest), 0.05f);
}

TEST_F(PropsTest, AShowcaseBulletGoesInvisibleOnlyWhenItReachesThePlayer) {
    SceneObject& shot = create("Shot");
    auto& mesh = shot.add_component<MeshRenderer>();
    auto& trail = shot.add_component<TrailRenderer>();
    auto& hide = shot.add_component<trailorenembulleTsCRIPT>();
    start();
    step();
    // The enemy comes first because, once the player has hidden the shot, a hit that changes
    // nothing could not be told from one that hides it again.
    for (const char* tag : {"enemy", "Player"}) {
        SceneObject& other = create(tag);
        other.set_tag(tag);
        CollisionInfo info;
        info.other = other.ref();
        hide.on_trigger_begin(info);
        const bool hidden = std::string_view(tag) == "Player";
        EXPECT_EQ(mesh.enabled(), !hidden) << tag;
        EXPECT_EQ(trail.enabled(), !hidden) << tag;
    }
    EXPECT_TRUE(shot.active_self());  // it stays until its copy is destroyed
}

TEST_F(PropsTest, ABlastPushesBodiesWithinItsRadiusAwayFromIt) {
    SceneObject& blast = create("Blast");
    blast.set_position({0.0f, 0.5f, 0.0f});
    auto& push = blast.add_component<ParticlDetec>();
    push.radius = 5.0f;
    push.power = 30.0f;
    // This crate is 2 units from the blast, inside the radius of 5, and has to move outward along
    // +x. The other is 7 units away and has to stay put.
    SceneObject& inside = crate("Inside", {2.0f, 0.5f, 0.0f});
    SceneObject& outside = crate("Outside", {-7.0f, 0.5f, 0.0f});
    start();
    step_seconds(0.5);
    EXPECT_GT(inside.position().x, 2.5f);
    EXPECT_NEAR(outside.position().x, -7.0f, 0.05f);
}

TEST_F(PropsTest, ThePointerFacesItsTargetWhereverItMoves) {
    SceneObject& arrow = create("Arrow");
    SceneObject& target = create("Target");
    target.set_position({10.0f, 0.0f, 0.0f});
    arrow.add_component<ArrowDirection>().target = target.ref();
    start();
    step();
    EXPECT_GT(glm::dot(arrow.forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.999f);
    // The new direction is at right angles to the old one, so an arrow aimed only once would score
    // 0 in the next check.
    target.set_position({0.0f, 0.0f, -10.0f});
    step();
    EXPECT_GT(glm::dot(arrow.forward(), glm::vec3(0.0f, 0.0f, -1.0f)), 0.999f);
    // The target is removed at once, so the following step runs with a reference to an object that
    // no longer exists.
    scene().destroy_immediate(target);
    step();  // a target gone leaves it as it was
    EXPECT_GT(glm::dot(arrow.forward(), glm::vec3(0.0f, 0.0f, -1.0f)), 0.999f);
}

}  // namespace
}  // namespace triform
