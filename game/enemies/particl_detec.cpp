/*
 * Repeats the shared explosion push each frame, with the object's current position as both search
 * centre and blast centre, so the blast follows a moving object.
 */
#include "game/enemies/particl_detec.h"

#include "game/enemies/explosion_push.h"
#include "platform/core/scene_object.h"

namespace triform {

void ParticlDetec::reflect(TypeBuilder<ParticlDetec>& t) {
    t.field("radius", &ParticlDetec::radius).field("power", &ParticlDetec::power);
}

void ParticlDetec::on_frame() {
    const glm::vec3 at = object().position();
    explosion_push::push_around(
        scene(), at, radius, {.strength = power, .centre = at, .radius = radius, .upwards = 1.0f});
}

}  // namespace triform
