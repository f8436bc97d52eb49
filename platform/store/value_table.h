#pragma once
// The in-memory half shared by every store: the current value of each key, plus which keys
// changed since they were last written out.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace triform {

using StoredValue = std::variant<int, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

class ValueTable {
  public:
    int get_int(std::string_view key, int fallback) const;
    std::string get_string(std::string_view key, std::string_view fallback) const;
    bool has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

    // Records a change; setting the value a key already holds leaves nothing new to write.
    void set(std::string_view key, StoredValue value);
    // Records a value already in permanent storage (loading), so it is not pending.
    void load(std::string key, StoredValue value);

    const StoredValues& values() const { return values_; }
    const std::set<std::string, std::less<>>& pending() const { return pending_; }
    bool has_pending() const { return !pending_.empty(); }
    void clear_pending() { pending_.clear(); }

  private:
    StoredValues values_;
    std::set<std::string, std::less<>> pending_;
};

}  // namespace triform
