#pragma once
// A state animator: plays one state's clip at a time and moves between states when a
// transition's conditions on the parameters hold (checked each frame after advancing, the
// first matching transition wins, "Any" transitions first). Changes are instant; there is
// no cross-fade. A disabled animator holds its pose and does not advance.
#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator_data.h"
#include "platform/anim/clip_binding.h"
#include "platform/core/type_builder.h"

namespace triform {

class Animator : public AnimationPlayer {
  public:
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    static void reflect(TypeBuilder<Animator>& t);

    void on_created() override;
    void on_enabled() override;
    void advance(float delta_seconds) override;

    // Jumps to the state at once, from its start. Unknown names log an error, nothing changes.
    void play(const std::string& state_name);
    bool is_in_state(const std::string& state_name) const;
    // Empty before the animator has entered a state.
    const std::string& current_state() const;
    // Scaled seconds since the current state was entered.
    float time_in_state() const { return static_cast<float>(time_in_state_); }
    // The current state's clip seconds over its length (1.5: halfway through a second loop);
    // 0 before any state or for a clip without length.
    float normalized_time() const;

    // Unknown or wrongly typed parameters log an error naming the object and the parameter.
    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    void set_float(const std::string& name, float value);
    float get_float(const std::string& name) const;

  private:
    struct Value {
        bool flag = false;
        float number = 0.0f;
    };
    int find_state(const std::string& name) const;
    int find_parameter(const std::string& name, ParameterType type, const char* action) const;
    void sync_runtime() const;
    void validate_transitions();
    void enter(int state);
    bool condition_holds(const AnimatorCondition& condition) const;
    bool transition_ready(std::size_t index) const;

    // Runtime state follows the declared fields; mutable so getters can build it lazily.
    mutable std::vector<Value> values_;          // parallel to parameters
    mutable std::vector<ClipBinding> bindings_;  // parallel to states
    std::vector<bool> transition_ok_;            // parallel to transitions, set when created
    int current_ = -1;
    double time_in_state_ = 0.0;
    double clip_time_ = 0.0;  // unwrapped clip seconds in the current state
};

}  // namespace triform
