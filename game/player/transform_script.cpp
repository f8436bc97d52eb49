#include "game/player/transform_script.h"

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

void TransformScript::RoboTrans() {
    // Will place the Robot body, n = 1, minimap index 0, start the switch.
}

void TransformScript::SubmTrans() {
    // Will place the Submarine body, n = 2, minimap index 1, start the switch.
}

void TransformScript::SharkTrans() {
    // Will place the Shark body, n = 3, minimap index 2, start the switch.
}

void TransformScript::on_created() {
    // Will Robot form on, Shark and Submarine off.
}

void TransformScript::on_first_frame() {
    // Will n = 1, minimap index 0, keep the screen awake.
}

void TransformScript::on_frame() {
    // Will while robotStop, move transformcompo to the Robot's body.
}

Routine TransformScript::switch_form() {
    // Will hide controls, play sound; 2 s: stop following; 3 s: show the form n and the controls.
    co_return;
}

}  // namespace triform
