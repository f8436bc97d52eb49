#pragma once
// The base of every collider: a shape in the physics world that follows its object (lossy
// scale included). Without a rigid body on the object the collider is static until game
// code moves the object; from then on it is a kinematic collider that follows the object's
// world transform before each physics step and before each query.
//
// Fields every collider shares: enabled, isTrigger, center. Layer and tag come from the
// object. A disabled collider (or one on an inactive object) leaves the world and reports
// nothing; the pairs it was in end without an end notification, as with a destroyed one.
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_builder.h"

namespace triform {

class PhysicsWorld;
class RigidBody;
struct ColliderBody;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool is_trigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    bool trigger() const { return is_trigger; }
    void set_trigger(bool trigger);
    bool enabled_field() const { return enabled(); }
    void set_enabled_field(bool enabled) { set_enabled(enabled); }

    // Game code that changes size fields at run time calls this to rebuild the shape.
    void refresh_shape();

    // In the world: created, active and enabled, and the scene has a physics world.
    bool in_world() const;
    // The velocity the physics last saw (kinematic colliders: from their last movement).
    glm::vec3 velocity() const;
    PhysicsWorld* world() const { return world_; }

    void on_created() override;
    void on_enabled() override;
    void on_disabled() override;
    void on_destroyed() override;

    // Builds the Bullet shape for this collider's fields at the given lossy scale; returns
    // false after logging (naming object and field) when the fields cannot make a shape.
    virtual bool build_shape(ColliderBody& body, const glm::vec3& scale) const = 0;
    ColliderBody* body() const { return body_.get(); }
    // The character capsule keeps standing along world y whatever its object's rotation.
    virtual bool stands_upright() const { return false; }

  protected:
    template <typename T>
    static void reflect_collider(TypeBuilder<T>& t, bool with_trigger = true) {
        t.property("enabled", static_cast<bool (T::*)() const>(&Collider::enabled_field),
                   static_cast<void (T::*)(bool)>(&Collider::set_enabled_field));
        if (with_trigger) {
            t.property("isTrigger", static_cast<bool (T::*)() const>(&Collider::trigger),
                       static_cast<void (T::*)(bool)>(&Collider::set_trigger));
        }
        t.field("center", &Collider::center);
    }

  private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<ColliderBody> body_;  // Bullet state while in the world
};

}  // namespace triform
