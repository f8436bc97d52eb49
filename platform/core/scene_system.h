#pragma once
// A per-scene subsystem (physics world, navigation, animation, audio, rendering) that the
// frame loop drives at fixed points of the frame.
namespace triform {

class Scene;

class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // After a loaded scene's created and enabled calls, before its first frame.
    virtual void on_scene_started() {}
    // At the start of the frame's update, after the physics steps and before the delayed
    // calls and frame calls (user-interface events are dispatched here).
    virtual void before_frame(float /*delta_seconds*/) {}
    // After the behaviours' physics-step calls, once per physics step.
    virtual void physics_step(float /*step_seconds*/) {}
    // After the frame calls and timed routines, before the late-frame calls.
    virtual void after_frame(float /*delta_seconds*/) {}
    // After end-of-frame removals.
    virtual void end_of_frame() {}
};

}  // namespace triform
