/*
 * Changes the player's form in two parts. A request places the new form's body and an effect
 * according to the form being left, then begin_switch publishes the target form and starts
 * switch_form, which hides the controls, waits, and shows the form that is current by then. The
 * placing has to come before begin_switch, which overwrites the form the branches test. The
 * robotStop flag ties the parts together: requests that leave the Robot set it, on_frame follows
 * the Robot while it is set, and the routine clears it.
 */
#include "game/player/transform_script.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/mini_map.h"

namespace triform {

void TransformScript::reflect(TypeBuilder<TransformScript>& t) {
    t.static_field("n", &TransformScript::n)
        .static_field("transforming", &TransformScript::transforming)
        .field("robot", &TransformScript::robot)
        .field("submarine", &TransformScript::submarine)
        .field("shark", &TransformScript::shark)
        .field("transformcompo", &TransformScript::transformcompo)
        .field("rob", &TransformScript::rob)
        .field("sh", &TransformScript::sh)
        .field("sub", &TransformScript::sub)
        .field("transsound", &TransformScript::transsound)
        .field("canvas", &TransformScript::canvas)
        .field("map", &TransformScript::map)
        .field("transcompsunmarine", &TransformScript::transcompsunmarine)
        .field("zoomjiystick", &TransformScript::zoomjiystick)
        .field("canvass", &TransformScript::canvass)
        .field("joys", &TransformScript::joys)
        .field("robotStop", &TransformScript::robotStop)
        .op("RoboTrans", &TransformScript::RoboTrans)
        .op("SubmTrans", &TransformScript::SubmTrans)
        .op("SharkTrans", &TransformScript::SharkTrans);
}

namespace {

using objects::set_active;
using objects::set_all_active;

// The effects stop following the Robot at 2 s; the new form shows at 3 s.
constexpr double kFollowSeconds = 2.0;
// Counted from the end of kFollowSeconds, which gives 2 + 1 = 3 s for the whole switch.
constexpr double kRestSeconds = 1.0;

// Copies the position only; turn_like copies the rotation. Either does nothing if one of the two
// references is empty.
void move_to(const ObjectRef& object, const ObjectRef& target) {
    if (object && target) {
        object->set_position(target->position());
    }
}

void turn_like(const ObjectRef& object, const ObjectRef& target) {
    if (object && target) {
        object->set_rotation(target->rotation());
    }
}

// The minimap on the display object, above or below it, else the level's "MiniMapCircle".
MiniMap* find_minimap(const Scene& scene, const SceneObject* display) {
    if (display != nullptr) {
        if (auto* own = display->get_component_in_children<MiniMap>(true)) {
            return own;
        }
        if (auto* above = display->get_component_in_parent<MiniMap>()) {
            return above;
        }
    }
    SceneObject* circle = FindObject::FindInScene(scene, object_names::kMiniMap);
    return circle != nullptr ? circle->get_component_in_children<MiniMap>(true) : nullptr;
}

}  // namespace

// If the Robot is already the current form, neither branch runs and nothing is moved, yet the
// timed sequence still plays.
void TransformScript::RoboTrans() {
    if (current_form() == Form::Shark) {
        move_to(transformcompo, sh);
        // Back on land the Robot stands upright where the Shark's body sits in the rig.
        if (rob && sh) {
            rob->set_local_position(sh->local_position());
            // glm takes w first, so this is the identity rotation: no turn relative to the parent,
            // whatever way the Shark was facing.
            rob->set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        set_active(transformcompo, true);
    } else if (current_form() == Form::Submarine) {
        move_to(transcompsunmarine, sub);
        set_active(transcompsunmarine, true);
        // Unlike on leaving the Shark, the Robot takes over both the place and the heading of the
        // Submarine's body.
        move_to(rob, sub);
        turn_like(rob, sub);
    }
    begin_switch(Form::Robot);
}

void TransformScript::SubmTrans() {
    if (current_form() == Form::Robot) {
        move_to(transformcompo, rob);
        move_to(sub, rob);
        turn_like(sub, rob);
        set_active(transformcompo, true);
        // Lets on_frame hold the effect on the Robot's body, which stays shown until the sequence
        // ends.
        robotStop = true;
    } else if (current_form() == Form::Shark) {
        move_to(transformcompo, sh);
        move_to(sub, sh);
        turn_like(sub, sh);
    }
    set_active(transformcompo, true);
    begin_switch(Form::Submarine);
}

void TransformScript::SharkTrans() {
    if (current_form() == Form::Robot) {
        move_to(sh, rob);
        turn_like(sh, rob);
        set_active(transformcompo, true);
        // The effect is not placed in this branch; with this flag set, on_frame moves it to the
        // Robot's body.
        robotStop = true;
    } else if (current_form() == Form::Submarine) {
        move_to(transcompsunmarine, sub);
        set_active(transcompsunmarine, true);
        turn_like(sh, sub);
        move_to(sh, sub);
    }
    begin_switch(Form::Shark);
}

void TransformScript::on_created() {
    // Matches the form that on_first_frame publishes, so that what is shown and what is current
    // agree from the start.
    set_active(robot, true);
    set_active(shark, false);
    set_active(submarine, false);
}

void TransformScript::on_first_frame() {
    set_current_form(Form::Robot);
    set_minimap_form(Form::Robot);
    if (auto* input = engine().service<Input>()) {
        input->set_keep_screen_awake(true);
    }
}

void TransformScript::on_frame() {
    if (robotStop) {
        move_to(transformcompo, rob);
    }
}

// The form changes here, at the start of the sequence. After a request for the Shark from the
// Robot, current_form() gives Shark for about 3 s while the Robot's root is still the one shown.
void TransformScript::begin_switch(Form form) {
    set_current_form(form);
    set_minimap_form(form);
    // A request during a running switch starts a second sequence: the last request wins.
    start_routine("switch_form", switch_form());
}

void TransformScript::set_minimap_form(Form form) {
    // The minimap numbers the forms from 0.
    if (MiniMap* minimap = find_minimap(scene(), map.get())) {
        minimap->form_index = form_number(form) - 1;
    } else {
        log::error("TransformScript: no MiniMap on \"map\" or \"{}\" to follow form {}",
                   object_names::kMiniMap, form_number(form));
    }
}

Routine TransformScript::switch_form() {
    transforming = true;
    set_active(map, false);
    set_all_active(canvass, false);
    set_all_active(joys, false);
    set_active(canvas, false);
    if (auto* sound = transsound ? transsound->get_component<AudioSource>() : nullptr) {
        sound->play();
    }
    co_await wait_seconds(kFollowSeconds);

    // From here the effect stays where it last was for the remaining second.
    robotStop = false;
    co_await wait_seconds(kRestSeconds);

    transforming = false;
    // Reads the form now instead of remembering the one requested. With the Shark asked for at 0 s
    // and the Submarine at 1 s, the Submarine is what appears.
    set_active(robot, current_form() == Form::Robot);
    set_active(submarine, current_form() == Form::Submarine);
    set_active(shark, current_form() == Form::Shark);
    set_active(map, true);
    set_all_active(canvass, true);
    set_all_active(joys, true);
    // Comes after the joysticks are shown, so this one ends up hidden even if it is also listed in
    // joys.
    set_active(zoomjiystick, false);
    set_active(canvas, true);
    // Both effects are switched off, so the routine need not know which form was left.
    set_active(transcompsunmarine, false);
    set_active(transformcompo, false);
}

}  // namespace triform
