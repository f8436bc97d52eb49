#pragma once
// The store the running game reads and writes its progress through. The app installs its
// file-backed store at start; until then (and in tests that install none) a memory store
// stands in, so progress code always has somewhere to write.
#include "platform/store/key_value_store.h"

namespace triform {

KeyValueStore& current_store();
// Installs `store` (not owned; must outlive its use). Null restores the stand-in memory store.
void set_current_store(KeyValueStore* store);

// Installs a store for one scope and restores the previous one after it.
class ScopedCurrentStore {
  public:
    explicit ScopedCurrentStore(KeyValueStore& store);
    ~ScopedCurrentStore();
    ScopedCurrentStore(const ScopedCurrentStore&) = delete;
    ScopedCurrentStore& operator=(const ScopedCurrentStore&) = delete;

  private:
    KeyValueStore* previous_;
};

}  // namespace triform
