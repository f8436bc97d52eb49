/*
 * Publishes the newest root through Instance; on destruction only the root still held there clears
 * it, sparing a successor.
 */
#include "game/enemies/ai/patrol_root.h"

namespace triform {

Ref<PatrolRoot> PatrolRoot::Instance;

void PatrolRoot::reflect(TypeBuilder<PatrolRoot>& t) {
    t.static_field("Instance", &PatrolRoot::Instance);
}

void PatrolRoot::on_created() {
    Instance = this;
}

void PatrolRoot::on_destroyed() {
    if (Instance.get() == this) {
        Instance = nullptr;
    }
}

}  // namespace triform
