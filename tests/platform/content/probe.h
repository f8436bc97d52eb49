/*
 * Gives content tests a component to fill from a file and to inspect afterwards. The reflected
 * names are what a file may set, and they become usable once register_probe has run. When the
 * object comes to life, the created call copies its position and speed, so a test can tell whether
 * both were set by then.
 */
#pragma once
// A behaviour with a field of every kind the loader must handle.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform::testing_support {

struct Probe : Behaviour {
    int count = 0;
    float speed = 0.0f;
    std::string label;
    bool flag = false;
    ObjectRef target;
    std::vector<ObjectRef> targets;
    TemplateRef projectile;
    glm::vec3 offset{0.0f};
    Color tint;
    // This and last_item are written by the two ops and are not reflected as fields.
    int calls = 0;
    std::string last_item;
    // What the object looked like when its components came to life.
    glm::vec3 position_when_created{-1.0f};
    // The start value differs from the default speed of 0, so "never created" can be told from
    // "created before speed was set".
    float speed_when_created = -1.0f;

    void on_created() override {
        position_when_created = object().position();
        speed_when_created = speed;
    }

    void Poke() { ++calls; }
    void Choose(std::string item) { last_item = std::move(item); }

    static void reflect(TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("flag", &Probe::flag)
            .field("target", &Probe::target)
            .field("targets", &Probe::targets)
            .field("projectile", &Probe::projectile)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .op("Poke", &Probe::Poke)
            .op("Choose", &Probe::Choose);
    }
};

inline void register_probe() {
    register_type<Probe>("Probe");
}

}  // namespace triform::testing_support
