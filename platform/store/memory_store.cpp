/*
 * Puts a ValueTable behind the KeyValueStore interface: setters mark keys pending there, and a
 * successful save() merely clears those marks, since there is nowhere to write to.
 */
#include "platform/store/memory_store.h"

#include "platform/core/log.h"

namespace triform {

int MemoryStore::get_int(std::string_view key, int fallback) const {
    return table_.get_int(key, fallback);
}

void MemoryStore::set_int(std::string_view key, int value) {
    table_.set(key, value);
}

std::string MemoryStore::get_string(std::string_view key, std::string_view fallback) const {
    return table_.get_string(key, fallback);
}

void MemoryStore::set_string(std::string_view key, std::string_view value) {
    table_.set(key, std::string(value));
}

bool MemoryStore::has_key(std::string_view key) const {
    return table_.has_key(key);
}

bool MemoryStore::save() {
    if (saves_fail_) {
        // Returning before the table is touched keeps the pending keys, so a later save can still
        // succeed.
        log::error("memory store: save failed, {} value(s) stay pending", table_.pending().size());
        return false;
    }
    table_.clear_pending();
    // Counts even when nothing was pending: two saves in a row add 2.
    ++save_count_;
    return true;
}

bool MemoryStore::has_pending() const {
    return table_.has_pending();
}

}  // namespace triform
