// The water volume with real trigger events: only the "Player"-tagged object switches the
// in-water state, and leaving switches it back.
#include <gtest/gtest.h>

#include "game/player/water_trigger.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/primitive_colliders.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// The water box is 10 wide around the origin and so ends at 5. A body of radius 0.5 at x = 30 is
// well clear of it.
constexpr glm::vec3 kOutside{30.0f, 0.0f, 0.0f};
constexpr glm::vec3 kInside{0.0f, 0.0f, 0.0f};

class WaterTriggerTest : public GameFixture {
  protected:
    // Sets up the water with the parts it switches and runs one frame. The starting values are
    // partly the opposite of what is expected out of water, so the script has to correct them
    // itself.
    void build(bool with_bubbles) {
        WaterTrigger::activesunbtn = true;  // left over from another level
        SceneObject& water = create("Water");
        water.add_component<BoxCollider>().size = glm::vec3(10.0f);
        // As a trigger the box reports bodies that enter and leave and does not block them.
        water.get_component<BoxCollider>()->set_trigger(true);
        water_ = &water.add_component<WaterTrigger>();
        for (int i = 0; i < 2; ++i) {
            // The editor left the buttons visible: the first frame hides them.
            water_->subtranbtn.push_back(&create("SubButton" + std::to_string(i)));
            water_->sharktranbtn.push_back(&create("SharkButton" + std::to_string(i)));
        }
        if (with_bubbles) {
            water_->bubbles = &create("Bubbles");
        }
        water_->city = city_ = &create("City");
        SceneObject& sound = create("WaterSound");
        water_->watersp = &sound.add_component<AudioSource>();
        water_->watersp->clip = "water_splash";
        water_->watersp->set_enabled(false);
        start();
        step();
    }
    // A body that game code moves (a kinematic collider), tagged as given.
    SceneObject& mover(const char* name, const char* tag) {
        SceneObject& o = scene().create_object(name);
        o.set_tag(tag);
        o.set_position(kOutside);
        o.add_component<SphereCollider>().radius = 0.5f;
        return o;
    }
    // Jumps straight to the place and runs a single frame, so each check after it also requires
    // the switch to happen within that frame.
    void move_to(SceneObject& o, glm::vec3 at) {
        o.set_position(at);
        step();
    }
    // True only when every part has switched: the flag, all four buttons, the hidden city, the
    // sound and, if assigned, the bubbles.
    bool in_water_state() {
        bool buttons = true;
        for (const ObjectRef& b : water_->subtranbtn)
            buttons = buttons && b->active_self();
        for (const ObjectRef& b : water_->sharktranbtn)
            buttons = buttons && b->active_self();
        return WaterTrigger::activesunbtn && buttons && !city_->active_self() &&
               water_->watersp->enabled() && (!water_->bubbles || water_->bubbles->active_self());
    }
    // This is not simply the opposite of in_water_state(). A half-finished switch, such as buttons
    // hidden while the city is still hidden too, fails both.
    bool out_of_water_state() {
        bool hidden = true;
        for (const ObjectRef& b : water_->subtranbtn)
            hidden = hidden && !b->active_self();
        for (const ObjectRef& b : water_->sharktranbtn)
            hidden = hidden && !b->active_self();
        return !WaterTrigger::activesunbtn && hidden && city_->active_self() &&
               !water_->watersp->enabled() && (!water_->bubbles || !water_->bubbles->active_self());
    }

    WaterTrigger* water_ = nullptr;
    SceneObject* city_ = nullptr;
};

TEST_F(WaterTriggerTest, StartsOutOfWaterWhateverTheEditorLeft) {
    build(true);
    EXPECT_TRUE(out_of_water_state());
}

// The parameter says whether bubbles are assigned. The field is optional, so the switch must also
// work when it is null.
class WaterTriggerBubblesTest : public WaterTriggerTest,
                                public testing::WithParamInterface<bool> {};

TEST_P(WaterTriggerBubblesTest, PlayerEnteringAndLeavingSwitchesTheInWaterState) {
    build(GetParam());
    SceneObject& player = mover("Robot", "Player");
    // Gives the body one frame outside first, so the next move is a real entry.
    step();
    move_to(player, kInside);
    EXPECT_TRUE(in_water_state()) << "within one frame of entering";

    step_seconds(0.5);
    EXPECT_TRUE(in_water_state()) << "staying inside changes nothing";

    move_to(player, kOutside);
    EXPECT_TRUE(out_of_water_state());
}

INSTANTIATE_TEST_SUITE_P(BubblesAssignedOrNot, WaterTriggerBubblesTest, testing::Bool());

TEST_F(WaterTriggerTest, EnemiesAndProjectilesCrossingChangeNothing) {
    build(true);
    const char* tags[] = {"enemy", "playerbullet", "missle", "bullet", "Untagged"};
    for (const char* tag : tags) {
        SCOPED_TRACE(tag);
        SceneObject& other = mover("Crosser", tag);
        step();
        move_to(other, kInside);
        // Checked inside as well as after leaving, because a wrong switch on entry could be undone
        // by the exit and go unseen.
        EXPECT_TRUE(out_of_water_state());
        move_to(other, kOutside);
        EXPECT_TRUE(out_of_water_state());
    }

    // And one leaving while the player stays inside does not take the player out.
    SceneObject& player = mover("Robot", "Player");
    SceneObject& enemy = mover("Enemy", "enemy");
    step();
    move_to(player, kInside);
    move_to(enemy, kInside);
    move_to(enemy, kOutside);
    // The tag must be tested on exit as well as on entry. If any body leaving counted, the enemy's
    // exit would show the city again while the player is still in the water.
    EXPECT_TRUE(in_water_state());
}

}  // namespace
}  // namespace triform
