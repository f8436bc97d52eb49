/*
 * Decides when a component's lifecycle calls run. A switch of the component itself and a change of
 * its object's active state both end in runnable_, which is compared before each call so that
 * enabled and disabled calls alternate.
 */
#include "platform/core/component.h"

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace triform {

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}

std::string_view Component::type_name() const {
    return type_info_ != nullptr ? std::string_view(type_info_->name) : std::string_view("?");
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!created_ || destroying_ || !object_->active_in_hierarchy()) {
        return;  // takes effect when the object becomes active
    }
    if (enabled) {
        // Set before the callback, so that on_enabled sees itself as active and may disable the
        // component again.
        runnable_ = true;
        object_->scene().enlist(*this);
        on_enabled();
    } else {
        runnable_ = false;
        on_disabled();
    }
}

void Component::apply_active(bool active) {
    if (destroying_) {
        return;
    }
    if (active) {
        if (!created_) {
            // Marked first, so a nested activation from on_created can't run it twice.
            created_ = true;
            on_created();
            // on_created may have disabled the component or deactivated the object
            if (!object_->active_in_hierarchy() || runnable_) {
                // If on_created switched the component off and on again, on_enabled has already
                // run and runnable_ is true.
                return;
            }
        }
        if (enabled_ && !runnable_) {
            runnable_ = true;
            object_->scene().enlist(*this);
            on_enabled();
        }
    } else {
        if (runnable_) {
            runnable_ = false;
            on_disabled();
        }
        // Deactivation stops routines even of a disabled behaviour.
        if (auto* behaviour = dynamic_cast<Behaviour*>(this)) {
            behaviour->stop_all_routines();
        }
    }
}

// Only recomputes the flag: it neither enlists the component nor runs a callback.
void Component::update_runnable() {
    runnable_ = created_ && enabled_ && object_->active_in_hierarchy();
}

}  // namespace triform
