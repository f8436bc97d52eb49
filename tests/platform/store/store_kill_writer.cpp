// Helper for the kill test: saves round after round until killed. Each round sets every key
// "key 0" .. "key N-1" to the round number, saves, then reports the round on stdout.
// Usage: store_kill_writer <file> <key count>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    triform::log::set_console_enabled(false);
    triform::SqliteStore store(argv[1]);
    if (!store.is_persistent()) {
        return 3;
    }
    int key_count = std::atoi(argv[2]);
    for (int round = store.get_int("key 0") + 1;; ++round) {
        for (int key = 0; key < key_count; ++key) {
            store.set_int("key " + std::to_string(key), round);
        }
        if (!store.save()) {
            return 4;
        }
        if (write(STDOUT_FILENO, &round, sizeof round) != sizeof round) {
            return 5;
        }
    }
}
