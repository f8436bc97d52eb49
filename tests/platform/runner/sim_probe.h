#pragma once
// A behaviour for driving the headless runner: fields of several types, a class-wide field,
// operations with and without an argument, and a record of what Input reported each frame.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform::testing_support {

class SimProbe : public Behaviour {
  public:
    int score = 0;
    float speed = 1.5f;
    std::string label;
    glm::vec3 aim{0.0f};
    ObjectRef target;
    std::vector<std::string> touchHistory;  // "finger:Phase" for every touch of every frame
    std::vector<std::string> touches;       // "finger:Phase@x,y", filled by ReadTouches
    int escapePresses = 0;
    bool zHeld = false;
    static inline int highScore = 0;

    void on_frame() override;

    void AddScore();
    void AddPoints(int points);
    void Rename(std::string name);
    void Shout();
    void ReadTouches();

    static void reflect(TypeBuilder<SimProbe>& t) {
        t.field("score", &SimProbe::score)
            .field("speed", &SimProbe::speed)
            .field("label", &SimProbe::label)
            .field("aim", &SimProbe::aim)
            .field("target", &SimProbe::target)
            .field("touchHistory", &SimProbe::touchHistory)
            .field("touches", &SimProbe::touches)
            .field("escapePresses", &SimProbe::escapePresses)
            .field("zHeld", &SimProbe::zHeld)
            .static_field("highScore", &SimProbe::highScore)
            .op("AddScore", &SimProbe::AddScore)
            .op("AddPoints", &SimProbe::AddPoints)
            .op("Rename", &SimProbe::Rename)
            .op("Shout", &SimProbe::Shout)
            .op("ReadTouches", &SimProbe::ReadTouches);
    }
};

}  // namespace triform::testing_support
