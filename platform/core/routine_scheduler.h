#pragma once
// Runs the timed routines of one scene. Entries are kept in a flat vector that is only
// compacted between passes, so routines may start, stop or destroy others while they run.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_time.h"
#include "platform/core/routine.h"

namespace triform {

class RoutineScheduler {
  public:
    ~RoutineScheduler();

    RoutineId start(Behaviour& owner, std::string_view name, Routine routine, const GameTime& time);
    void stop(const Behaviour& owner, std::string_view name);
    void stop(RoutineId id);
    void stop_all(const Behaviour& owner);
    bool running(const Behaviour& owner, std::string_view name) const;
    bool running(RoutineId id) const;

    // Resumes every routine whose wait is over. Called once per frame after the frame calls.
    void resume_due(const GameTime& time);
    std::size_t count() const;
    void reserve(std::size_t n) { entries_.reserve(n); }

  private:
    struct Entry {
        Behaviour* owner = nullptr;
        Routine::Handle handle;
        std::string_view name;  // interned: starting a routine allocates no name
        RoutineId id = 0;
        bool running = false;  // inside a resume: stopping is deferred until it suspends
        bool dead = false;
    };

    bool due(const Entry& entry, const GameTime& time) const;
    void resume(std::size_t index, const GameTime& time);
    void kill(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    RoutineId next_id_ = 1;
    int depth_ = 0;  // nesting of resumes (a routine may start another)
    bool has_dead_ = false;
};

}  // namespace triform
