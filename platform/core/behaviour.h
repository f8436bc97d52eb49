#pragma once
// The base of every game behaviour: a component with per-frame calls, timed routines and
// delayed or repeating calls addressed by operation name.
#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_time.h"
#include "platform/core/routine.h"

namespace triform {

using RoutineId = std::uint64_t;

class Behaviour : public Component {
  public:
    Behaviour() { receives_frames_ = true; }
    ~Behaviour() override;

    // Starts a routine under a name; it runs at once up to its first wait.
    RoutineId start_routine(std::string_view name, Routine routine);
    RoutineId start_routine(Routine routine) { return start_routine({}, std::move(routine)); }
    // Stops every routine started under this name.
    void stop_routine(std::string_view name);
    void stop_routine(RoutineId id);
    void stop_all_routines();
    bool is_routine_running(std::string_view name) const;
    bool is_routine_running(RoutineId id) const;

    // Calls the registered operation `op_name` after `delay` scaled seconds.
    void invoke(std::string_view op_name, double delay);
    // Calls it after `delay`, then every `rate` scaled seconds; never while the time scale is 0.
    void invoke_repeating(std::string_view op_name, double delay, double rate);
    void cancel_invoke(std::string_view op_name);
    void cancel_invoke();
    bool is_invoking(std::string_view op_name) const;
    bool is_invoking() const;

    const GameTime& time() const;
};

}  // namespace triform
