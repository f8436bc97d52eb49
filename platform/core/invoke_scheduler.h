#pragma once
// Delayed and repeating calls of registered operations, addressed by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_time.h"
#include "platform/core/type_registry.h"

namespace triform {

class InvokeScheduler {
  public:
    void schedule(Behaviour& owner, const OpInfo& op, double due, double rate);
    void cancel(const Behaviour& owner, std::string_view op_name);
    void cancel_all(const Behaviour& owner);
    bool pending(const Behaviour& owner, std::string_view op_name) const;
    bool pending(const Behaviour& owner) const;

    // Calls whatever is due. Runs once per frame before the frame calls.
    void run_due(const GameTime& time);
    std::size_t count() const;
    void reserve(std::size_t n) { entries_.reserve(n); }

  private:
    struct Entry {
        Behaviour* owner = nullptr;
        const OpInfo* op = nullptr;
        double due = 0.0;
        double rate = -1.0;  // negative: one call
        bool dead = false;
    };
    std::vector<Entry> entries_;
    bool running_ = false;
    bool has_dead_ = false;
};

}  // namespace triform
