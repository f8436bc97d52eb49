/*
 * Keeps named calls in one list and makes those that are due when run_due() is called. Cancelling
 * just marks an entry dead, because a called operation may cancel or schedule while run_due() is
 * walking the list; dead entries are erased once the walk is over. Entries hold plain pointers, so
 * the owner and the operation must outlive them, with cancel_all() called before an owner goes.
 */
#include "platform/core/invoke_scheduler.h"

#include <algorithm>

namespace triform {

void InvokeScheduler::schedule(Behaviour& owner, const OpInfo& op, double due, double rate) {
    entries_.push_back({&owner, &op, due, rate, false});
}

void InvokeScheduler::cancel(const Behaviour& owner, std::string_view op_name) {
    for (Entry& e : entries_) {
        if (e.owner == &owner && e.op->name == op_name) {
            e.dead = true;
            has_dead_ = true;
        }
    }
}

void InvokeScheduler::cancel_all(const Behaviour& owner) {
    for (Entry& e : entries_) {
        if (e.owner == &owner) {
            e.dead = true;
            has_dead_ = true;
        }
    }
}

bool InvokeScheduler::pending(const Behaviour& owner, std::string_view op_name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.owner == &owner && e.op->name == op_name;
    });
}

bool InvokeScheduler::pending(const Behaviour& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.dead && e.owner == &owner; });
}

std::size_t InvokeScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void InvokeScheduler::run_due(const GameTime& time) {
    static const nlohmann::json no_argument;
    running_ = true;
    // Entries added during the walk lie past this count and wait for the next run, even if already
    // due.
    const std::size_t count_at_start = entries_.size();
    for (std::size_t i = 0; i < count_at_start; ++i) {
        Entry entry = entries_[i];  // copy: the call may schedule more and grow the vector
        if (entry.dead || entry.due > time.time + 1e-9) {
            continue;
        }
        const bool repeating = entry.rate >= 0.0;
        // With time stopped, a rate of 0 would otherwise keep firing each frame. Single calls that
        // are due still go out.
        if (repeating && time.time_scale == 0.0f) {
            continue;
        }
        // Updated before the call, so pending() is already right inside it. An entry fires once
        // per run: due 2.0 at rate 0.5, run at 3.2, it moves to 2.5 and catches up over later
        // frames.
        if (repeating) {
            // Next due time keeps the rhythm; a rate of 0 means every frame.
            entries_[i].due = entry.rate > 0.0 ? entry.due + entry.rate : time.time;
        } else {
            entries_[i].dead = true;
            has_dead_ = true;
        }
        entry.op->call(*entry.owner, no_argument);
    }
    running_ = false;
    if (has_dead_) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
            entries_.end());
        has_dead_ = false;
    }
}

}  // namespace triform
