/*
 * Runs a state machine in which each state plays a clip and transitions fire on parameter
 * conditions and exit times. advance() moves the clock, poses the object and then takes at most
 * one ready transition through enter(), which restarts the clock and shows the new clip's first
 * pose. Parameter values and clip bindings sit in vectors parallel to the parameter and state
 * lists, and sync_runtime() rebuilds them when the sizes differ. validate_transitions() records a
 * verdict per transition, so that advance() can pass over the broken ones.
 */
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/log.h"

namespace triform {

namespace {
// Allows for rounding in summed frame times, in seconds at a clip's end and as a fraction of the
// length for exit times.
constexpr double end_tolerance = 1e-5;
// current_state() returns a reference, so the empty answer needs a string that outlives the call.
const std::string no_state;
}  // namespace

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("parameters", &Animator::parameters)
        .field("transitions", &Animator::transitions)
        .read_only("currentState", &Animator::current_state)
        .read_only("normalizedTime", &Animator::normalized_time)
        .op("Play", &Animator::play);
}

// The clock is not wrapped or clamped here, so a looping state passes 1: 2.5 seconds into a 1
// second clip gives 2.5.
float Animator::normalized_time() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) {
        return 0.0f;
    }
    const float length = states[static_cast<std::size_t>(current_)].clip.length;
    return length > 0.0f ? static_cast<float>(clip_time_ / length) : 0.0f;
}

// Const so that the getters can call it before reading. A change in the number of parameters puts
// all values back to their defaults, and a change in the number of states drops the bindings.
void Animator::sync_runtime() const {
    if (values_.size() != parameters.size()) {
        values_.assign(parameters.size(), Value{});
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            values_[i].flag = parameters[i].default_bool;
            values_[i].number = parameters[i].default_float;
        }
    }
    if (bindings_.size() != states.size()) {
        bindings_.assign(states.size(), ClipBinding{});
    }
}

void Animator::on_created() {
    AnimationPlayer::on_created();
    sync_runtime();
    validate_transitions();
    if (!defaultState.empty() && find_state(defaultState) < 0) {
        // Only reported here; on_enabled() falls back to the first state.
        log::error("{}: default state '{}' is not one of the states", describe(), defaultState);
    }
}

// Logs at most one error per transition, as checking stops at its first fault. A rejected
// transition keeps its slot, so indices still match the transition list.
void Animator::validate_transitions() {
    transition_ok_.assign(transitions.size(), true);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        auto reject = [&](const std::string& why) {
            log::error("{}: transitions[{}] ({} -> {}) ignored: {}", describe(), i, t.from, t.to,
                       why);
            transition_ok_[i] = false;
        };
        if (t.from != any_state && find_state(t.from) < 0) {
            reject("no state '" + t.from + "'");
            continue;
        }
        if (find_state(t.to) < 0) {
            reject("no state '" + t.to + "'");
            continue;
        }
        for (const AnimatorCondition& c : t.conditions) {
            // Equals compares a flag and so needs a bool parameter; the other modes compare
            // numbers and need a float. A parameter of the right name but the wrong type counts as
            // not found.
            const ParameterType wanted =
                c.mode == ConditionMode::Equals ? ParameterType::Bool : ParameterType::Float;
            bool found = false;
            for (const AnimatorParameter& p : parameters) {
                found = found || (p.name == c.parameter && p.type == wanted);
            }
            if (!found) {
                reject(fmt::format("no {} parameter '{}'",
                                   wanted == ParameterType::Bool ? "bool" : "float", c.parameter));
                break;
            }
        }
    }
}

void Animator::on_enabled() {
    AnimationPlayer::on_enabled();
    // The default state is entered only if there is no current one, so enabling again does not
    // restart the machine.
    if (current_ < 0 && !states.empty()) {
        const int start = defaultState.empty() ? 0 : find_state(defaultState);
        enter(start < 0 ? 0 : start);
    }
}

int Animator::find_state(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::find_parameter(const std::string& name, ParameterType type,
                             const char* action) const {
    // Runs before the search so that the returned index is also valid in the value list, which the
    // setters and getters index directly.
    sync_runtime();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            if (parameters[i].type != type) {
                log::error("{}: cannot {} parameter '{}': it is a {} parameter", describe(), action,
                           name, parameters[i].type == ParameterType::Bool ? "bool" : "float");
                return -1;
            }
            return static_cast<int>(i);
        }
    }
    log::error("{}: cannot {} parameter '{}': no such parameter", describe(), action, name);
    return -1;
}

// The index must be valid, as callers ensure. Entering the current state again restarts it from
// time 0.
void Animator::enter(int state) {
    // Must come before the bindings are indexed, since the state list may have changed size.
    sync_runtime();
    current_ = state;
    time_in_state_ = 0.0;
    clip_time_ = 0.0;
    const AnimatorState& entered = states[state];
    // Each state binds its clip on first entry and keeps that binding for later ones.
    if (!bindings_[state].bound()) {
        bindings_[state].bind(entered.clip, object(), describe());
    }
    bindings_[state].apply(entered.clip, 0.0f);
}

// Enters the state directly, whatever the transitions and their conditions say. Naming the current
// state restarts it.
void Animator::play(const std::string& state_name) {
    const int state = find_state(state_name);
    if (state < 0) {
        log::error("{}: cannot play state '{}': no such state", describe(), state_name);
        return;
    }
    enter(state);
}

bool Animator::is_in_state(const std::string& state_name) const {
    return current_ >= 0 && static_cast<std::size_t>(current_) < states.size() &&
           states[current_].name == state_name;
}

const std::string& Animator::current_state() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) {
        return no_state;
    }
    return states[current_].name;
}

// The value stays until it is set again, as taking a transition does not reset it. It can trigger
// a transition at the next advance() at the earliest.
void Animator::set_bool(const std::string& name, bool value) {
    const int index = find_parameter(name, ParameterType::Bool, "set");
    if (index >= 0) {
        values_[index].flag = value;
    }
}

bool Animator::get_bool(const std::string& name) const {
    const int index = find_parameter(name, ParameterType::Bool, "read");
    return index >= 0 && values_[index].flag;
}

void Animator::set_float(const std::string& name, float value) {
    const int index = find_parameter(name, ParameterType::Float, "set");
    if (index >= 0) {
        values_[index].number = value;
    }
}

float Animator::get_float(const std::string& name) const {
    const int index = find_parameter(name, ParameterType::Float, "read");
    return index >= 0 ? values_[index].number : 0.0f;
}

// Relies on validation for the parameter's type and on advance() having synced the values. Both
// number comparisons are strict, so a value of 0.5 against a threshold of 0.5 is neither greater
// nor less.
bool Animator::condition_holds(const AnimatorCondition& condition) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != condition.parameter) {
            continue;
        }
        switch (condition.mode) {
            case ConditionMode::Equals:
                return values_[i].flag == condition.flag;
            case ConditionMode::Greater:
                return values_[i].number > condition.threshold;
            case ConditionMode::Less:
                return values_[i].number < condition.threshold;
        }
    }
    return false;
}

bool Animator::transition_ready(std::size_t index) const {
    const AnimatorTransition& t = transitions[index];
    // A negative exit time means there is none, and the conditions alone decide.
    if (t.exit_time >= 0.0f) {
        const double length = states[current_].clip.length;
        // Uses the unwrapped clock, so an exit time of 2.5 on a looping state waits for two and a
        // half plays. A clip without length counts as played once.
        const double fraction = length > 0.0 ? clip_time_ / length : 1.0;
        if (fraction < t.exit_time - end_tolerance) {
            return false;
        }
    }
    // All conditions must hold; with an empty list the transition is ready as soon as any exit
    // time is reached.
    for (const AnimatorCondition& condition : t.conditions) {
        if (!condition_holds(condition)) {
            return false;
        }
    }
    return true;
}

void Animator::advance(float delta_seconds) {
    sync_runtime();
    if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) {
        return;
    }
    if (transition_ok_.size() != transitions.size()) {
        validate_transitions();  // the transitions were replaced since the animator started
    }
    const AnimatorState& state = states[current_];
    const double length = state.clip.length;
    // This clock ignores the clip's speed, while the next one is scaled by it: at speed 2, a 0.1
    // second step adds 0.1 here and 0.2 there.
    time_in_state_ += delta_seconds;
    clip_time_ += static_cast<double>(delta_seconds) * state.clip.speed;
    if (!std::isfinite(clip_time_)) {
        clip_time_ = length;  // an unbounded step ends the clip rather than breaking it
    }
    // The pose time is a separate value so that the clock can go on counting whole plays for exit
    // times. A loop of length 1 at 2.3 is sampled at 0.3.
    double sample = clip_time_;
    if (state.loop) {
        sample = length > 0.0 ? std::fmod(clip_time_, length) : 0.0;
    } else if (clip_time_ >= length - end_tolerance) {
        sample = length;
    }
    bindings_[current_].apply(state.clip, static_cast<float>(sample));

    // "Any" transitions take precedence over the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        // Within a pass, list order is priority: the first ready transition wins.
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            const bool from_any = t.from == any_state;
            // The first pass takes only the "Any" transitions and the second only the others;
            // rejected ones are skipped in both.
            if (!transition_ok_[i] || from_any != (pass == 0)) {
                continue;
            }
            if (!from_any && t.from != state.name) {
                continue;
            }
            // Without this, a condition that stays true would restart the state on every frame.
            if (from_any && t.to == state.name) {
                continue;  // "Any" never re-enters the state it is in
            }
            if (transition_ready(i)) {
                // Validation has shown that the target exists, so the index is not negative.
                // Returning here limits a frame to one transition; a chain of ready ones takes a
                // frame for each step.
                enter(find_state(t.to));
                return;
            }
        }
    }
}

}  // namespace triform
