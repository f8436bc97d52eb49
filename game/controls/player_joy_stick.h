#pragma once
// The Robot's joystick while walking with its gun raised; driven every frame.
#include <glm/vec3.hpp>

#include "game/controls/touch_joystick.h"
#include "platform/audio/audio_source.h"

namespace triform {

class PlayerJoyStick : public TouchJoystick {
  public:
    static void reflect(TypeBuilder<PlayerJoyStick>& t);

    PlayerJoyStick() : TouchJoystick(stick_settings::kArmedWalk) {}

    // The steered body.
    ObjectRef player;
    // "Idle", found on the first frame.
    ObjectRef robot;
    // "SciFiWarriorHP".
    ObjectRef robot2;
    // "Robot1".
    ObjectRef robot3;
    ObjectRef gun;
    // The gun's walking pose.
    ObjectRef emptygamobj;
    // The gun's local position at start.
    glm::vec3 gunstartposition{0.0f};
    // A finger holds this stick (per instance).
    bool isJoyStickTouched = false;
    // Inherited from TouchJoystick: the knob's fields and the mover `controller`.
    int animIndex = 1;
    // Disabled every frame.
    Ref<AudioSource> runsound;
    Ref<AudioSource> walksound;

    // Inherited from TouchJoystick: moveJoyStick and moveHorseWithRotation.
    // Gun back to start, shoot-idle animations; animIndex cycles 1, 2.
    void runIdleAnim();
    // 0, 1: gun walking pose and shoot-walk; 2: run animations while running.
    void runWalkAnim(int animIndexX);
    void runactive();
    void runUpactive();
    void runFalseCheck();

    void on_first_frame() override;
    void on_frame() override;

  protected:
    SceneObject* steered_body() const override { return player.get(); }
    void play_band_clip(int clip) override { runWalkAnim(clip); }
    void play_idle_after_release() override { runIdleAnim(); }
};

}  // namespace triform
