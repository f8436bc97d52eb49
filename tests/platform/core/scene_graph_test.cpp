// Transforms, hierarchy, lookups and spawning order of the scene graph.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/common/find_object.h"
#include "platform/core/rotation_math.h"
#include "support/core_fixture.h"

namespace triform {
namespace {

void expect_near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CoreFixture, WorldTransformComposesParentRotationAndScale) {
    SceneObject& parent = create("P");
    parent.set_local_position({10, 0, 0});
    parent.set_local_euler_angles({0, 90, 0});
    parent.set_local_scale({2, 2, 2});
    SceneObject& child = create("C", &parent);
    child.set_local_position({0, 0, 1});
    // yaw 90 turns +z into +x; scale doubles the offset
    expect_near(child.position(), {12, 0, 0});
    expect_near(child.forward(), {1, 0, 0});
    child.set_position({10, 5, 0});
    expect_near(child.local_position(), {0, 2.5f, 0});
}

TEST_F(CoreFixture, ReparentingKeepsTheWorldPose) {
    SceneObject& a = create("A");
    a.set_local_position({5, 0, 0});
    a.set_local_euler_angles({0, 45, 0});
    SceneObject& b = create("B");
    b.set_local_position({1, 2, 3});
    b.set_parent(&a);
    expect_near(b.position(), {1, 2, 3});
    EXPECT_EQ(a.child(0), &b);
    b.set_parent(nullptr);
    expect_near(b.position(), {1, 2, 3});
}

TEST_F(CoreFixture, EulerAnglesRoundTripInDegrees) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 45, 5}};
    for (const glm::vec3& degrees : cases) {
        expect_near(euler_degrees_from_quat(quat_from_euler_degrees(degrees)), degrees, 1e-2f);
    }
}

TEST_F(CoreFixture, LookAtPointsForwardAtTheTarget) {
    SceneObject& eye = create("Eye");
    eye.set_position({0, 0, 0});
    eye.look_at({0, 0, -5});
    expect_near(eye.forward(), {0, 0, -1});
    expect_near(eye.up(), {0, 1, 0});
    eye.translate({0, 0, 2});  // own axes: two units towards the target
    expect_near(eye.position(), {0, 0, -2});
}

TEST_F(CoreFixture, FindByNameAndTagSeeActiveObjectsOnlyInHierarchyOrder) {
    SceneObject& root = create("Root");
    SceneObject& hidden = create("Target", &root);
    hidden.set_tag("enemy");
    hidden.set_active(false);
    SceneObject& shown = create("Target", &root);
    shown.set_tag("enemy");
    SceneObject& other = create("Other");
    other.set_tag("enemy");
    start();
    EXPECT_EQ(scene().find("Target"), &shown);
    EXPECT_EQ(scene().find("target"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(scene().find_with_tag("enemy"), &shown);
    EXPECT_THAT(scene().find_all_with_tag("enemy"), testing::ElementsAre(&shown, &other));
}

TEST_F(CoreFixture, FindObjectSearchesPreOrderIncludingInactive) {
    SceneObject& level = create("level");
    SceneObject& a = create("A", &level);
    SceneObject& deep = create("X", &a);  // a's child comes before level's second child
    deep.set_active(false);
    SceneObject& second = create("X", &level);
    (void)second;
    a.set_active(false);
    start();
    EXPECT_EQ(FindObject::Find(&level, "X"), &deep);
    EXPECT_EQ(FindObject::Find(&level, "level"), &level);  // starts with the parent itself
    EXPECT_EQ(FindObject::Find(&level, "X "), nullptr);    // no trimming
    EXPECT_EQ(FindObject::Find(&level, "x"), nullptr);
    EXPECT_EQ(FindObject::Find(nullptr, "X"), nullptr);
}

// A play area switched off for a level's intro still has its objects found; an active one of
// the same name wins.
TEST_F(CoreFixture, FindInSceneTakesAnActiveObjectFirstThenInactiveOnes) {
    SceneObject& intro_off = create("level");
    SceneObject& hidden = create("sounds", &intro_off);
    SceneObject& other_root = create("Other");
    intro_off.set_active(false);
    start();
    EXPECT_EQ(FindObject::FindInScene(scene(), "sounds"), &hidden);
    EXPECT_EQ(FindObject::FindInScene(scene(), "nothing"), nullptr);
    SceneObject& shown = create("sounds", &other_root);
    EXPECT_EQ(FindObject::FindInScene(scene(), "sounds"), &shown);
}

TEST_F(CoreFixture, ComponentLookupInChildrenAndParents) {
    SceneObject& root = create("Root");
    SceneObject& mid = create("Mid", &root);
    SceneObject& leaf = create("Leaf", &mid);
    auto& in_leaf = add<Recorder>(leaf, "leaf");
    auto& in_root = add<Recorder>(root, "root");
    start();
    EXPECT_EQ(root.get_component_in_children<Recorder>(), &in_root);
    EXPECT_EQ(mid.get_component_in_children<Recorder>(), &in_leaf);
    EXPECT_EQ(mid.get_component_in_parent<Recorder>(), &in_root);
    leaf.set_active(false);
    EXPECT_EQ(mid.get_component_in_children<Recorder>(), nullptr);
    EXPECT_EQ(mid.get_component_in_children<Recorder>(true), &in_leaf);
}

TEST_F(CoreFixture, SpawnAndDestroyFromInsideAnotherUpdateAreSafe) {
    // Each short-lived object destroys itself and an older sibling in its first frame and
    // leaves a replacement: the frame loop must cope with both while it walks its list.
    struct ShortLived : Behaviour {
        ObjectRef sibling;
        void on_frame() override {
            if (sibling) {
                scene().destroy(*sibling);
            }
            scene().destroy(object());
            scene().create_object("Next").add_component<ShortLived>().sibling = object().ref();
        }
    };
    struct Seeder : Behaviour {
        void on_frame() override {
            for (int i = 0; i < 5; ++i) {
                scene().create_object("Temp").add_component<ShortLived>();
            }
        }
    };
    create("Seed").add_component<Seeder>();
    start();
    for (int i = 0; i < 30; ++i) {
        step();
    }
    // 5 new per frame, each replaced once per frame: the count stays bounded.
    EXPECT_LT(scene().object_count(), 400u);
}

}  // namespace
}  // namespace triform
