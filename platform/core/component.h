#pragma once
// Components are attached to scene objects. The scene drives their lifecycle:
//   created  -> once, when the object is first active in the hierarchy (inside a spawn, or
//               when a loaded scene starts), before any first-frame call of that scene;
//   enabled  -> right after created when enabled, and whenever it becomes active and enabled;
//   first frame -> once, just before its first per-frame call (only while enabled);
//   frame, late frame, physics step -> only while active and enabled;
//   disabled -> when it stops being active and enabled;
//   destroyed -> when its object is removed (end of frame), after disabled.
// Collision and trigger notifications reach every component of the object, enabled or not.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/collision_info.h"
#include "platform/core/object_ref.h"

namespace triform {

class Scene;
class Engine;
struct TypeInfo;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Active in the hierarchy, enabled and created: what gets per-frame calls.
    bool is_active_and_enabled() const { return runnable_; }
    bool created() const { return created_; }

    // Type information from the registry (name, fields, operations); null for unregistered.
    const TypeInfo* type_info() const { return type_info_; }
    std::string_view type_name() const;

    // Lifecycle calls, overridden by concrete components.
    virtual void on_created() {}
    virtual void on_enabled() {}
    virtual void on_first_frame() {}
    virtual void on_frame() {}
    virtual void on_late_frame() {}
    virtual void on_physics_step() {}
    virtual void on_disabled() {}
    virtual void on_destroyed() {}

    virtual void on_collision_begin(const CollisionInfo&) {}
    virtual void on_collision_stay(const CollisionInfo&) {}
    virtual void on_collision_end(const CollisionInfo&) {}
    virtual void on_trigger_begin(const CollisionInfo&) {}
    virtual void on_trigger_stay(const CollisionInfo&) {}
    virtual void on_trigger_end(const CollisionInfo&) {}

    // Which of the per-frame calls a type overrides, so the frame loop calls only those.
    enum CallMask : unsigned {
        kFrameCall = 1,
        kLateFrameCall = 2,
        kPhysicsStepCall = 4,
        kAllCalls = 7
    };
    template <typename T>
    static constexpr unsigned calls_overridden_by() {
        unsigned mask = 0;
        if (!std::is_same_v<decltype(&T::on_frame), void (Component::*)()>) {
            mask |= kFrameCall;
        }
        if (!std::is_same_v<decltype(&T::on_late_frame), void (Component::*)()>) {
            mask |= kLateFrameCall;
        }
        if (!std::is_same_v<decltype(&T::on_physics_step), void (Component::*)()>) {
            mask |= kPhysicsStepCall;
        }
        return mask;
    }

  protected:
    // Behaviours set this in their constructor to get per-frame and physics-step calls.
    bool receives_frames_ = false;

  private:
    friend class SceneObject;
    friend class Scene;

    void attach(SceneObject* object, const TypeInfo* type, unsigned calls) {
        object_ = object;
        type_info_ = type;
        calls_ = calls;
    }
    // Runs the lifecycle for a change of the owner's active-in-hierarchy state.
    void apply_active(bool active);
    void update_runnable();

    SceneObject* object_ = nullptr;
    const TypeInfo* type_info_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool runnable_ = false;
    bool in_frame_list_ = false;
    bool awaiting_first_frame_ = false;
    unsigned calls_ = kAllCalls;  // listed in the scene's pending first frames
    bool destroying_ = false;
    // Where it sits in the scene's frame lists (valid while listed), so that removing it
    // strikes its entries without searching the lists.
    std::uint32_t frame_slot_ = 0;
    std::uint32_t physics_step_slot_ = 0;
    std::uint32_t late_frame_slot_ = 0;
    std::uint32_t first_frame_slot_ = 0;
};

template <typename T>
Ref<T>& Ref<T>::operator=(T* component) {
    if (component == nullptr) {
        return *this = nullptr;
    }
    object_ = ObjectRef(&static_cast<const Component*>(component)->object());
    component_ = component;
    return *this;
}

}  // namespace triform

#include <memory>

#include "platform/core/check.h"
#include "platform/core/stand_in.h"

namespace triform {

template <typename T>
T* Ref<T>::operator->() const {
    T* component = get();
    if (TRIFORM_CHECK(component != nullptr)) {
        return component;
    }
    // The call goes to a stand-in of the type, outside every scene, instead of to null.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return static_cast<T*>(
            &stand_in_component(typeid(T), [] { return std::make_unique<T>(); }));
    } else {
        return nullptr;  // no stand-in can be made of an abstract type
    }
}

}  // namespace triform
