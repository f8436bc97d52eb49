#pragma once
// A store that lives only in memory: for tests, and for running when no file can be written.
// It counts saves so tests can assert that something was (or was not) saved.
#include "platform/store/key_value_store.h"
#include "platform/store/value_table.h"

namespace triform {

class MemoryStore final : public KeyValueStore {
  public:
    int get_int(std::string_view key, int fallback = 0) const override;
    void set_int(std::string_view key, int value) override;
    std::string get_string(std::string_view key, std::string_view fallback = "") const override;
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override;
    StoredValues values() const override { return table_.values(); }
    bool save() override;
    bool has_pending() const override;

    // Successful saves so far.
    int save_count() const { return save_count_; }
    // Makes every following save fail (as a full disk would), to exercise callers' error paths.
    void set_saves_fail(bool fail) { saves_fail_ = fail; }

  private:
    ValueTable table_;
    int save_count_ = 0;
    bool saves_fail_ = false;
};

}  // namespace triform
