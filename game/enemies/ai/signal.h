#pragma once
// A notification owned by its sender: handlers connect, get an id back, and disconnect with
// it. Handlers may connect or disconnect (themselves included) while the signal is raised.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace triform {

template <typename... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;
    using Connection = std::uint64_t;

    Connection connect(Handler handler) {
        const Connection id = ++last_id_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    void disconnect(Connection id) {
        for (Entry& entry : handlers_) {
            if (entry.id == id) {
                entry.handler = nullptr;
            }
        }
        compact();
    }

    // Calls the handlers in the order they connected; ones added meanwhile wait for the next.
    void emit(Args... args) {
        ++emitting_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].handler) {
                // A copy: the handler may disconnect itself while it runs.
                Handler handler = handlers_[i].handler;
                handler(args...);
            }
        }
        --emitting_;
        compact();
    }

    std::size_t connection_count() const {
        std::size_t live = 0;
        for (const Entry& entry : handlers_) {
            live += entry.handler ? 1 : 0;
        }
        return live;
    }

  private:
    struct Entry {
        Connection id;
        Handler handler;
    };

    void compact() {
        if (emitting_ > 0) {
            return;
        }
        std::erase_if(handlers_, [](const Entry& entry) { return !entry.handler; });
    }

    std::vector<Entry> handlers_;
    Connection last_id_ = 0;
    int emitting_ = 0;
};

}  // namespace triform
