/*
 * Owns suspended coroutines and resumes them as their waits fall due. A new routine runs at once
 * inside `start`; after that, `resume_due` tests each waiting entry and resumes those that are
 * ready, and each suspension stamps the frame and clock its next wait is measured from. Routines
 * may start or stop others while they run, so stopping merely marks an entry dead, and erasing
 * waits until no routine is on the call stack.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <set>
#include <string>

namespace triform {
namespace {

// Routine names are few and reused; each is stored once for the process.
std::string_view intern(std::string_view name) {
    // Set elements don't move when others are added, so the returned view stays good while entries
    // hold it.
    static std::set<std::string, std::less<>> names;
    auto it = names.find(name);
    if (it == names.end()) {
        it = names.emplace(name).first;
    }
    return *it;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) {
        if (e.handle) {
            e.handle.destroy();
        }
    }
}

RoutineId RoutineScheduler::start(Behaviour& owner, std::string_view name, Routine routine,
                                  const GameTime& time) {
    // An empty routine adds no entry and returns 0.
    if (!routine.valid()) {
        return 0;
    }
    Entry entry;
    entry.owner = &owner;
    entry.handle = routine.release();
    entry.name = intern(name);
    entry.id = next_id_++;
    const RoutineId id = entry.id;
    entries_.push_back(std::move(entry));
    // The new entry is the last one. It may finish during this call, in which case the returned id
    // already belongs to a dead entry.
    resume(entries_.size() - 1, time);  // runs up to its first wait
    return id;
}

void RoutineScheduler::kill(Entry& entry) {
    if (entry.dead) {
        return;
    }
    entry.dead = true;
    has_dead_ = true;
    // Destroying a coroutine while it executes is undefined behaviour, so one that stops itself
    // keeps its handle until `resume` regains control.
    if (!entry.running && entry.handle) {
        entry.handle.destroy();  // a running routine is destroyed once it suspends
        entry.handle = {};
    }
}

void RoutineScheduler::stop(const Behaviour& owner, std::string_view name) {
    for (Entry& e : entries_) {
        // The search goes on after a match, since one owner may have several routines under the
        // same name.
        if (e.owner == &owner && e.name == name) {
            kill(e);
        }
    }
}

void RoutineScheduler::stop(RoutineId id) {
    for (Entry& e : entries_) {
        if (e.id == id) {
            kill(e);
        }
    }
}

void RoutineScheduler::stop_all(const Behaviour& owner) {
    for (Entry& e : entries_) {
        if (e.owner == &owner) {
            kill(e);
        }
    }
}

bool RoutineScheduler::running(const Behaviour& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // Dead entries can remain in the list for a while, so they have to be left out here.
        return !e.dead && e.owner == &owner && e.name == name;
    });
}

bool RoutineScheduler::running(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.dead && e.id == id; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

bool RoutineScheduler::due(const Entry& entry, const GameTime& time) const {
    const Routine::promise_type& promise = entry.handle.promise();
    switch (promise.wait.kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            // The frame must have moved on, so even a wait of 0 seconds lasts until a later frame.
            return time.frame > promise.wait_frame;
        case WaitKind::ScaledSeconds:
            return time.frame > promise.wait_frame &&
                   time.time - promise.wait_started >= promise.wait.seconds - 1e-9;
        case WaitKind::UnscaledSeconds:
            return time.frame > promise.wait_frame &&
                   time.unscaled_time - promise.wait_started >= promise.wait.seconds - 1e-9;
        case WaitKind::Until:
            // The frame test comes first, so the condition is not called in the frame where the
            // wait began.
            return time.frame > promise.wait_frame &&
                   promise.wait.predicate(promise.wait.predicate_context);
    }
    return false;
}

void RoutineScheduler::resume(std::size_t index, const GameTime& time) {
    entries_[index].running = true;
    // The handle is copied out because the routine may start others and so move the entries. The
    // index stays right, as entries are not erased while `depth_` is above 0.
    Routine::Handle handle = entries_[index].handle;
    ++depth_;
    handle.resume();
    --depth_;
    Entry& entry = entries_[index];  // the vector may have grown while it ran
    entry.running = false;
    // Covers a routine that ran to its end and one that was stopped while running; both are now
    // suspended, so the frame can be destroyed.
    if (handle.done() || entry.dead) {
        entry.dead = true;
        has_dead_ = true;
        handle.destroy();
        entry.handle = {};
        return;
    }
    Routine::promise_type& promise = handle.promise();
    // The wait is measured from this suspension, on the clock its kind uses; `due` compares
    // against the same clock.
    promise.wait_frame = time.frame;
    promise.wait_started =
        promise.wait.kind == WaitKind::UnscaledSeconds ? time.unscaled_time : time.time;
}

void RoutineScheduler::resume_due(const GameTime& time) {
    // Routines started during this pass land beyond this count. They have already run to their
    // first wait, so they are left for a later pass.
    const std::size_t count_at_start = entries_.size();
    for (std::size_t i = 0; i < count_at_start; ++i) {
        if (!entries_[i].dead && entries_[i].handle && due(entries_[i], time)) {
            resume(i, time);
        }
    }
    // A nested call must not erase: that would shift the indexes an outer `resume` or loop is
    // still using.
    if (depth_ == 0) {
        compact();
    }
}

void RoutineScheduler::compact() {
    if (!has_dead_) {
        return;
    }
    // remove_if keeps the survivors in order, so routines go on being resumed in the order they
    // were started.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.dead && !e.running; }),
                   entries_.end());
    has_dead_ = false;
}

}  // namespace triform
