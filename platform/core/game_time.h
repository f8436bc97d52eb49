#pragma once
// The frame loop's clocks. Scaled time stops when the time scale is 0; unscaled time runs on.

namespace triform {

struct GameTime {
    float time_scale = 1.0f;
    float fixed_delta = 0.02f;         // physics step, scaled seconds
    float max_frame_delta = 1.0f / 3;  // long frames are clamped so physics cannot spiral

    double time = 0.0;           // scaled seconds since the engine started
    double unscaled_time = 0.0;  // real (or simulated) seconds since the engine started
    double fixed_time = 0.0;     // scaled time of the last physics step
    float delta = 0.0f;          // scaled duration of this frame; fixed_delta during physics steps
    float unscaled_delta = 0.0f;
    long frame = 0;  // frames run so far
    bool in_physics_step = false;

    // What a behaviour's "frame time" is: the physics step inside physics steps.
    float delta_time() const { return in_physics_step ? fixed_delta : delta; }
};

}  // namespace triform
