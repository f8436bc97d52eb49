/*
 * Moves the shark body from two held-button flags and two input axes. The button handlers only set
 * or clear the flags and restart the clip on release; on_frame() applies the height limits, adds
 * everything into one step and passes it to the body's CharacterController. Without a body the
 * frame does nothing.
 */
#include "game/player/shark.h"

#include "game/common/names.h"
#include "game/common/required_settings.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"

namespace triform {

namespace {
constexpr const char* kFlyClip = "fly";
}  // namespace

void Shark::reflect(TypeBuilder<Shark>& t) {
    t.field("Shaark", &Shark::Shaark)
        .field("moveSpeed", &Shark::moveSpeed)
        .field("UpPosition", &Shark::UpPosition)
        .field("Downposition", &Shark::Downposition)
        .field("operr", &Shark::operr)
        .field("nichay", &Shark::nichay)
        .check(&Shark::check)
        .op("OperPress", &Shark::OperPress)
        .op("OperRelesase", &Shark::OperRelesase)
        .op("NichayPress", &Shark::NichayPress)
        .op("NichayRelesase", &Shark::NichayRelesase)
        .op("upStatus", &Shark::upStatus)
        .op("downStatus", &Shark::downStatus);
}

void Shark::check(std::vector<std::string>& problems) const {
    require_setting(problems, "Shaark", static_cast<bool>(Shaark));
}

void Shark::OperPress() {
    operr = true;
}

void Shark::OperRelesase() {
    operr = false;
    play_fly(true);
}

void Shark::NichayPress() {
    nichay = true;
}

void Shark::NichayRelesase() {
    nichay = false;
    play_fly(true);
}

void Shark::on_frame() {
    SceneObject* body = Shaark.get();
    if (body == nullptr) {
        return;
    }
    // A held button stops acting at its limit until it is pressed again.
    const float height = body->position().y;
    // The limits are checked before the step, so the body can overshoot by one frame's movement.
    // With the default of 4.0, a height of exactly 4.0 still climbs, while 4.05 clears the flag.
    if (height > UpPosition) {
        operr = false;
    }
    if (height < Downposition) {
        nichay = false;
    }

    const float dt = time().delta_time();
    float vertical = 0.0f;
    if (operr) {
        // Scaling by the frame time keeps the speed independent of the frame rate: 3 units per
        // second over a 0.02 s frame is 0.06 units. With both buttons held, the two parts cancel
        // out.
        vertical += dt * moveSpeed;
    }
    if (nichay) {
        vertical -= dt * moveSpeed;
    }
    if (operr || nichay) {
        play_fly(false);
    }

    float sideways = 0.0f;
    float forward = 0.0f;
    if (auto* input = engine().service<Input>()) {
        sideways = input->axis("Horizontal") * dt * moveSpeed;
        forward = input->axis("Vertical") * dt * moveSpeed;
    }
    if (sideways == 0.0f && vertical == 0.0f && forward == 0.0f) {
        return;
    }
    // The step is turned by the rotation of the object that carries this component, not by that of
    // the body it moves.
    const glm::vec3 step = object().rotation() * glm::vec3{sideways, vertical, forward};
    if (auto* mover = body->get_component<CharacterController>()) {
        mover->move(step);
    }
}

bool Shark::is_robot_shark() const {
    const SceneObject* body = Shaark.get();
    return body != nullptr && body->name() == object_names::kSharkForm;
}

// on_frame() passes false because it calls this on each frame of a climb or dive, and restarting
// each time would hold the clip at its beginning. A release passes true. The name test also
// guarantees a non-null body for the lines below it.
void Shark::play_fly(bool restart) {
    if (!is_robot_shark()) {
        return;
    }
    SceneObject* body = Shaark.get();
    Animation* clips = body->get_component<Animation>();
    // The clip player may sit on a child of the body instead of on the body itself.
    if (clips == nullptr) {
        clips = body->get_component_in_children<Animation>(true);
    }
    if (clips != nullptr && (restart || !clips->is_playing(kFlyClip))) {
        clips->play(kFlyClip);
    }
}

}  // namespace triform
