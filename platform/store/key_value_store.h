#pragma once
// The game's saved progress: a flat table of named values. Each key holds a 32-bit signed
// integer or a piece of text. Writes stay pending in memory until save() makes them permanent.
#include <string>
#include <string_view>

#include "platform/store/value_table.h"

namespace triform {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // The value of `key`, or `fallback` when the key is absent or holds text.
    virtual int get_int(std::string_view key, int fallback = 0) const = 0;
    virtual void set_int(std::string_view key, int value) = 0;

    // The value of `key`, or `fallback` when the key is absent or holds an integer.
    virtual std::string get_string(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;

    virtual bool has_key(std::string_view key) const = 0;
    // Every key's value as the game reads it now, pending values included, by key.
    virtual StoredValues values() const = 0;

    // Writes every pending value to permanent storage in one transaction. On failure logs an
    // error, keeps the values pending (a later save retries them) and returns false.
    virtual bool save() = 0;
    virtual bool has_pending() const = 0;
};

}  // namespace triform
