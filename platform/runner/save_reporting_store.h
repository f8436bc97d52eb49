#pragma once
// The store the game sees while a runner script plays: it passes everything to the real store
// and tells the runner of each explicit save, so a script's output shows when the game saved
// (the flush when the run ends goes to the real store and prints nothing).
#include <functional>
#include <utility>

#include "platform/store/key_value_store.h"

namespace triform {

class SaveReportingStore : public KeyValueStore {
  public:
    SaveReportingStore(KeyValueStore& inner, std::function<void(bool ok)> on_save)
        : inner_(inner), on_save_(std::move(on_save)) {}

    int get_int(std::string_view key, int fallback) const override {
        return inner_.get_int(key, fallback);
    }
    void set_int(std::string_view key, int value) override { inner_.set_int(key, value); }
    std::string get_string(std::string_view key, std::string_view fallback) const override {
        return inner_.get_string(key, fallback);
    }
    void set_string(std::string_view key, std::string_view value) override {
        inner_.set_string(key, value);
    }
    bool has_key(std::string_view key) const override { return inner_.has_key(key); }
    StoredValues values() const override { return inner_.values(); }
    bool save() override {
        const bool ok = inner_.save();
        on_save_(ok);
        return ok;
    }
    bool has_pending() const override { return inner_.has_pending(); }

  private:
    KeyValueStore& inner_;
    std::function<void(bool)> on_save_;
};

}  // namespace triform
