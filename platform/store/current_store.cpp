/*
 * Keeps one shared pointer to the store in use; while it is null, callers get a memory store built
 * on first need.
 */
#include "platform/store/current_store.h"

#include "platform/store/memory_store.h"

namespace triform {
namespace {

KeyValueStore* installed = nullptr;

KeyValueStore& stand_in_store() {
    static MemoryStore store;
    return store;
}

}  // namespace

KeyValueStore& current_store() {
    return installed ? *installed : stand_in_store();
}

void set_current_store(KeyValueStore* store) {
    installed = store;
}

ScopedCurrentStore::ScopedCurrentStore(KeyValueStore& store) : previous_(installed) {
    installed = &store;
}

// Nested scopes must end in reverse order, as each restores what it found.
ScopedCurrentStore::~ScopedCurrentStore() {
    installed = previous_;
}

}  // namespace triform
