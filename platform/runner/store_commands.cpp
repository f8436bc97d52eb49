// Runner actions and queries on the game's key-value store.
#include <climits>

#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"
#include "platform/store/key_value_store.h"

namespace triform {
namespace {

using nlohmann::json;

// Each argument is checked before the write, so a failed action leaves the store unchanged. When
// both "int" and "text" are given, "int" wins.
bool store(RunnerArgs& a) {
    const std::string key = a.text("key");
    if (!a.ok()) {
        return false;
    }
    if (a.has("int")) {
        // The bounds are those of int, so a value that passes the check survives the cast.
        const int value = static_cast<int>(a.integer("int", INT_MIN, INT_MAX));
        if (!a.ok()) {
            return false;
        }
        a.store().set_int(key, value);
    } else if (a.has("text")) {
        const std::string value = a.text("text");
        if (!a.ok()) {
            return false;
        }
        a.store().set_string(key, value);
    } else {
        return a.fail("needs \"int\" (integer) or \"text\" (text)");
    }
    return true;
}

}  // namespace

// A query's name is also the field that holds its key: {"store_int": "coins"} reads "coins", with
// 0 as the default. Storing a value does not call save(); a script asks for that with
// "save_store".
void add_store_commands(RunnerTable& table) {
    table.add_action("store", store);
    table.add_action("save_store", [](RunnerArgs& a) {
        a.store().save();
        return true;
    });
    table.add_query("store_int", [](RunnerArgs& a, json& value) {
        const std::string key = a.text("store_int");
        value = a.store().get_int(key, 0);
        return a.ok();
    });
    table.add_query("store_text", [](RunnerArgs& a, json& value) {
        const std::string key = a.text("store_text");
        value = a.store().get_string(key);
        return a.ok();
    });
}

}  // namespace triform
