/*
 * Each frame this turns one model part about the world x axis, choosing the direction from the
 * Shark's climb and dive states and stopping at fixed pitch limits. The Shark is looked up once,
 * on the first frame, and nothing turns while it or the part is missing. The dive button
 * operations only set a flag, which matters when the Shark neither climbs nor dives.
 */
#include "game/player/dummyrotateshark.h"

#include "game/common/required_settings.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

namespace {

// Multiplied by a speed field and the frame time: with the default factor of 100, 0.09 turns at 9
// per second and 0.13 at 13.
constexpr float kHeldRate = 0.09f;
constexpr float kLevelRate = 0.13f;
// Pitch angles (degrees, 0..360 about x) at which each rule stops turning.
constexpr float kClimbStop = 355.0f;
constexpr float kDiveStop = 310.0f;
constexpr float kAfterDiveStop = 338.0f;
constexpr float kLevelStop = 340.0f;

}  // namespace

void dummyrotateshark::reflect(TypeBuilder<dummyrotateshark>& t) {
    t.field("rotatingObject", &dummyrotateshark::rotatingObject)
        .field("rotatingSpeed", &dummyrotateshark::rotatingSpeed)
        .field("wapisspeed", &dummyrotateshark::wapisspeed)
        .field("specialdown", &dummyrotateshark::specialdown)
        .field("shark", &dummyrotateshark::shark)
        .check(&dummyrotateshark::check)
        .op("DownPressRotate", &dummyrotateshark::DownPressRotate)
        .op("DownRelease", &dummyrotateshark::DownRelease);
}

void dummyrotateshark::check(std::vector<std::string>& problems) const {
    require_setting(problems, "rotatingObject", static_cast<bool>(rotatingObject));
}

void dummyrotateshark::DownPressRotate() {
    specialdown = false;
}

void dummyrotateshark::DownRelease() {
    specialdown = true;
}

// Takes the first enabled Shark in root order; when there is none, shark keeps the value it had.
void dummyrotateshark::on_first_frame() {
    for (SceneObject* root : scene().roots()) {
        std::vector<Shark*> found;
        root->get_components_in_children(found, false);
        for (Shark* candidate : found) {
            if (candidate->enabled()) {
                shark = candidate;
                return;
            }
        }
    }
}

void dummyrotateshark::on_frame() {
    SceneObject* part = rotatingObject.get();
    Shark* body = shark.get();
    if (part == nullptr || body == nullptr) {
        return;
    }
    const float dt = time().delta_time();
    // The angle is read afresh before each rule: an earlier rule may have turned the part.
    auto pitch = [part] { return part->euler_angles().x; };
    auto turn = [part, dt](float rate, float factor) {
        part->rotate({1.0f, 0.0f, 0.0f}, rate * dt * factor, Space::World);
    };
    const bool climbing = body->upStatus();
    const bool diving = body->downStatus();
    if (climbing && pitch() < kClimbStop) {
        turn(-kHeldRate, rotatingSpeed);
    }
    if (diving && pitch() >= kDiveStop) {
        turn(kHeldRate, rotatingSpeed);
    }
    // From 338 to 340 neither rule applies, so the part rests there: at 339 nothing turns, at 345
    // the second rule does, and at 330 the first does only if specialdown is set.
    if (!climbing && !diving) {
        if (specialdown && pitch() < kAfterDiveStop) {
            turn(-kLevelRate, wapisspeed);
        }
        if (pitch() > kLevelStop) {
            turn(kLevelRate, wapisspeed);
        }
    }
}

}  // namespace triform
