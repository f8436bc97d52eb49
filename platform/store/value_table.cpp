/*
 * Keeps the current values in one map and the names of changed keys in a set beside it; set()
 * updates both, while load() fills only the map.
 */
#include "platform/store/value_table.h"

#include <utility>

namespace triform {

int ValueTable::get_int(std::string_view key, int fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    // get_if gives null when the key holds text, so a type mismatch ends in the fallback just as
    // an absent key does.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

std::string ValueTable::get_string(std::string_view key, std::string_view fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(fallback);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

void ValueTable::set(std::string_view key, StoredValue value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), std::move(value)).first;
    } else if (found->second == value) {
        // Only the current value is compared: saved 1, set to 2, then back to 1 still leaves the
        // key pending.
        return;
    } else {
        found->second = std::move(value);
    }
    pending_.insert(found->first);
}

void ValueTable::load(std::string key, StoredValue value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace triform
