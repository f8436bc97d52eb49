/*
 * Turns the box, sphere and capsule fields into Bullet shapes sized for a given object scale. Each
 * build_shape works on absolute scales, passes the scaled sizes through checked_size, and puts a
 * new shape into body.shape only once they have passed. A bad size is logged, makes the method
 * return false and leaves body.shape untouched.
 */
#include "platform/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world_internals.h"

namespace triform {
namespace {

// Floor for a scaled size, so that a size of 0 still builds a shape with some extent.
constexpr float kMinimumSize = 1e-4f;

// Bullet's default margin rounds box corners; small boxes get a smaller one.
constexpr float kBoxMargin = 0.04f;

// Returns the size raised to at least kMinimumSize, or -1 if it is negative, NaN or infinite;
// callers test for a result below 0.
float checked_size(const Collider& collider, const char* field, float value) {
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        log::error("{} on '{}': field '{}' must be a finite size of 0 or more (is {})",
                   collider.type_name(), collider.object().path(), field, value);
        return -1.0f;
    }
    return std::max(value, kMinimumSize);
}

}  // namespace

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    reflect_collider(t);
    t.field("size", &BoxCollider::size);
}

bool BoxCollider::build_shape(ColliderBody& body, const glm::vec3& scale) const {
    const glm::vec3 scaled = glm::abs(size * scale);
    glm::vec3 half;
    for (int i = 0; i < 3; ++i) {
        const float s = checked_size(*this, "size", scaled[i]);
        if (s < 0.0f) {
            return false;
        }
        half[i] = s * 0.5f;
    }
    auto box = std::make_unique<btBoxShape>(physics_detail::to_bt(half));
    // Half of the thinnest half extent caps the margin: a side of 0.1 gives a half extent of 0.05
    // and a margin of 0.025, while a unit cube keeps 0.04.
    const float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(kBoxMargin, smallest * 0.5f));  // keeps the outer size
    body.shape = std::move(box);
    return true;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    reflect_collider(t);
    t.field("radius", &SphereCollider::radius);
}

bool SphereCollider::build_shape(ColliderBody& body, const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const float r = checked_size(*this, "radius", radius * std::max({s.x, s.y, s.z}));
    if (r < 0.0f) {
        return false;
    }
    body.shape = std::make_unique<btSphereShape>(r);
    return true;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    reflect_collider(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::build_shape(ColliderBody& body, const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // X, Y and Z have the values 0, 1 and 2, so the axis indexes the scale vector directly.
    const int axis = static_cast<int>(direction);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) {
            across = std::max(across, s[i]);
        }
    }
    const float r = checked_size(*this, "radius", radius * across);
    const float h = checked_size(*this, "height", height * s[axis]);
    if (r < 0.0f || h < 0.0f) {
        return false;
    }
    // Bullet's capsule height runs between the cap centres while `height` includes the caps, so
    // both radii come off: height 2 with radius 0.5 leaves 1.
    const float cylinder = std::max(h - 2.0f * r, 0.0f);  // a short capsule is a sphere
    switch (direction) {
        case CapsuleAxis::X:
            body.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            break;
        case CapsuleAxis::Y:
            body.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        case CapsuleAxis::Z:
            body.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
    }
    return true;
}

}  // namespace triform
