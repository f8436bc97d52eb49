#include "game/player/weapon_cooldown.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace triform {

namespace {

template <typename T>
T* component_on(const ObjectRef& object) {
    SceneObject* o = object.get();
    if (o == nullptr) {
        return nullptr;
    }
    if (T* own = o->get_component<T>()) {
        return own;
    }
    return o->get_component_in_children<T>(true);
}

void set_interactable(const ObjectRef& button, bool interactable) {
    if (Button* b = component_on<Button>(button)) {
        b->interactable = interactable;
    }
}

void set_fill(const ObjectRef& overlay, float amount) {
    if (Image* image = component_on<Image>(overlay)) {
        image->set_fill_amount(amount);
    }
}

}  // namespace

void WeaponCooldown::begin(const ObjectRef& button, const ObjectRef& overlay, double now,
                           double length) {
    started_ = now;
    length_ = length;
    running_ = true;
    if (SceneObject* o = overlay.get()) {
        o->set_active(true);
    }
    set_fill(overlay, 1.0f);
    set_interactable(button, false);
}

void WeaponCooldown::end(const ObjectRef& button, const ObjectRef& overlay) {
    running_ = false;
    if (SceneObject* o = overlay.get()) {
        o->set_active(false);
    }
    set_interactable(button, true);
}

void WeaponCooldown::show_progress(const ObjectRef& overlay, double now) const {
    if (!running_ || length_ <= 0.0) {
        return;
    }
    const double left = 1.0 - (now - started_) / length_;
    set_fill(overlay, static_cast<float>(std::clamp(left, 0.0, 1.0)));
}

}  // namespace triform
