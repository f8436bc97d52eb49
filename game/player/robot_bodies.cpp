/*
 * Chooses, animates and arms the Robot's body through the reference fields of RobotHandler,
 * keeping no state of its own. find has to run first, because the other methods work on the
 * references it fills. show_stored_body then makes one body active, and take_gun_holder and
 * play_animation go by which body is active, so they belong after it.
 */
#include "game/player/robot_bodies.h"

#include <string>
#include <string_view>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/common/stored_keys.h"
#include "game/player/robot_handler.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/store/current_store.h"

namespace triform {

namespace {

using objects::component_on;
using objects::is_active;
using objects::set_active;

constexpr std::string_view kPlaceholderName = "Robot2GunsPlaceholder";
constexpr std::string_view kGunGroup = "group5";
constexpr std::string_view kChest = "Chest";
constexpr std::string_view kGunHolder = "GunHolder";

// Read from the store at each call, so a changed choice takes effect the next time a method asks
// for it.
std::string stored_text(std::string_view key) {
    return current_store().get_string(key);
}

}  // namespace

void RobotBodies::find() {
    Scene& scene = robot_.scene();
    SceneObject* level = scene.find(object_names::kLevel);
    if (level == nullptr) {
        log::error("RobotHandler on '{}': scene object 'level' not found", robot_.object().path());
    }
    robot_.robot = FindObject::Find(level, object_names::kTitanBody);
    robot_.robot2 = FindObject::Find(level, object_names::kDefenderBody);
    robot_.robot3 = FindObject::Find(level, object_names::kDestroyerBody);

    // Created even when the gun group or chest is missing; it then keeps its initial position or
    // stays without a parent.
    SceneObject& placeholder = scene.create_object(std::string(kPlaceholderName));
    robot_.Robot2GunsPlaceholder = &placeholder;
    SceneObject* gun_group = FindObject::Find(robot_.robot2.get(), kGunGroup);
    SceneObject* chest = FindObject::Find(robot_.robot2.get(), kChest);
    // Done before the parenting below, so that the chest carries a point that starts where the gun
    // group stands.
    if (gun_group != nullptr) {
        placeholder.set_position(gun_group->position());
    }
    if (chest != nullptr) {
        placeholder.set_parent(chest, true);  // follows the chest from now on
    }
    // Reported only when the Defender body itself was found, since its path goes into the message.
    if (robot_.robot2 && (gun_group == nullptr || chest == nullptr)) {
        log::error("RobotHandler on '{}': body '{}' lacks '{}' or '{}'", robot_.object().path(),
                   robot_.robot2->path(), kGunGroup, kChest);
    }
}

// Stored text that names none of the three bodies matches no branch and leaves the bodies as they
// are.
void RobotBodies::show_stored_body() {
    const std::string body = stored_text(stored_keys::kCurrentRobot);
    if (body == stored_keys::kTitan) {
        set_active(robot_.robot3, false);
        set_active(robot_.robot2, false);
        set_active(robot_.robot, true);
    }
    if (body == stored_keys::kDefender) {
        set_active(robot_.robot3, false);
        set_active(robot_.robot2, true);
        set_active(robot_.robot, false);
        if (!robot_.zoomed) {
            place_defender_guns(0.0f);  // zoom mode lowers the group; this puts it back
        }
    }
    if (body == stored_keys::kDestroyer) {
        set_active(robot_.robot3, true);
        set_active(robot_.robot2, false);
        set_active(robot_.robot, false);
    }
}

// With no body active, zoomgun keeps its earlier value; with several active, the last in the list
// decides. Outside zoom mode the method ends after taking the holder and leaves the gun models
// alone.
void RobotBodies::take_gun_holder() {
    for (const ObjectRef* body : {&robot_.robot, &robot_.robot2, &robot_.robot3}) {
        if (is_active(*body)) {
            robot_.zoomgun = FindObject::Find(body->get(), kGunHolder);
        }
    }
    if (!robot_.zoomed || !robot_.zoomgun) {
        return;
    }
    const std::string gun = stored_text(stored_keys::kCurrentGun);
    SceneObject& holder = *robot_.zoomgun;
    // The name must equal the stored gun exactly. All other models are hidden, so a stored name
    // without a model leaves the holder empty.
    for (std::size_t i = 0; i < holder.child_count(); ++i) {
        if (SceneObject* model = holder.child(i)) {
            model->set_active(model->name() == gun);
        }
    }
}

bool RobotBodies::titan_active() const {
    return is_active(robot_.robot);
}

// The Titan plays clips through Animation and the other two play states through Animator, which is
// why one action needs two names.
void RobotBodies::play_animation(const char* titan_clip, const char* state) {
    if (is_active(robot_.robot)) {
        if (Animation* clips = component_on<Animation>(robot_.robot)) {
            clips->play(titan_clip);
        }
    }
    for (const ObjectRef* body : {&robot_.robot2, &robot_.robot3}) {
        if (is_active(*body)) {
            if (Animator* states = component_on<Animator>(*body)) {
                states->play(state);
            }
        }
    }
}

// The height is measured from the placeholder, not from the group's present place, so repeated
// calls do not add up: with the placeholder at y = 5, a drop of 0.5 gives 4.5 each time, and a
// drop of 0 restores 5.
void RobotBodies::place_defender_guns(float drop) {
    if (!robot_.Robot2GunsPlaceholder) {
        return;
    }
    if (SceneObject* gun_group = FindObject::Find(robot_.robot2.get(), kGunGroup)) {
        gun_group->set_position(robot_.Robot2GunsPlaceholder->position() -
                                glm::vec3{0.0f, drop, 0.0f});
    }
}

}  // namespace triform
