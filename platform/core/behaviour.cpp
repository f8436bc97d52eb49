/*
 * Hands the timed work of a behaviour to the scene: routines go to its routine list and delayed
 * calls to its invoke list, each with this behaviour as the owner. No timer state is kept here, so
 * stopping and querying ask those same lists. The behaviour must already be attached to an object,
 * since the scene is reached through it.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace triform {

Behaviour::~Behaviour() = default;

RoutineId Behaviour::start_routine(std::string_view name, Routine routine) {
    // Only the object's state counts: a disabled behaviour on an active object can still start
    // routines. On refusal the routine is dropped unstarted and the id is 0.
    if (!object().active_in_hierarchy()) {
        log::error("Routine '{}' can't start: object '{}' is inactive", name, object().path());
        return 0;
    }
    return scene().routines().start(*this, name, std::move(routine), time());
}

void Behaviour::stop_routine(std::string_view name) {
    scene().routines().stop(*this, name);
}
void Behaviour::stop_routine(RoutineId id) {
    scene().routines().stop(id);
}
void Behaviour::stop_all_routines() {
    scene().routines().stop_all(*this);
}

bool Behaviour::is_routine_running(std::string_view name) const {
    return scene().routines().running(*this, name);
}
bool Behaviour::is_routine_running(RoutineId id) const {
    return scene().routines().running(id);
}

void Behaviour::invoke(std::string_view op_name, double delay) {
    // The negative rate marks a call that does not repeat.
    invoke_repeating(op_name, delay, -1.0);
}

void Behaviour::invoke_repeating(std::string_view op_name, double delay, double rate) {
    // An unregistered type has no type info, so it ends in the same error as an unknown name.
    const OpInfo* op = type_info() != nullptr ? type_info()->find_op(op_name) : nullptr;
    if (op == nullptr) {
        log::error("Invoke: {} on '{}' has no operation named '{}'", type_name(), object().path(),
                   op_name);
        return;
    }
    if (!op->argument_type.empty()) {
        log::error("Invoke: {}.{} takes an argument and can't be invoked by name", type_name(),
                   op_name);
        return;
    }
    // A negative delay counts as none: at time 10, a delay of -2 is due at 10 and one of 1.5 at
    // 11.5. The rate is passed on unclamped.
    scene().invokes().schedule(*this, *op, time().time + std::max(0.0, delay), rate);
}

void Behaviour::cancel_invoke(std::string_view op_name) {
    scene().invokes().cancel(*this, op_name);
}
void Behaviour::cancel_invoke() {
    scene().invokes().cancel_all(*this);
}

bool Behaviour::is_invoking(std::string_view op_name) const {
    return scene().invokes().pending(*this, op_name);
}
bool Behaviour::is_invoking() const {
    return scene().invokes().pending(*this);
}

const GameTime& Behaviour::time() const {
    return engine().time();
}

}  // namespace triform
