#pragma once
// Pitches a part of the Shark's model while it climbs or dives and levels it out afterwards.
#include <string>
#include <vector>

#include "game/player/shark.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class dummyrotateshark : public Behaviour {
  public:
    static void reflect(TypeBuilder<dummyrotateshark>& t);

    // The model part that is pitched.
    ObjectRef rotatingObject;
    // Pitch rate factor while a button is held.
    float rotatingSpeed = 100.0f;
    // Pitch rate factor while levelling out.
    float wapisspeed = 100.0f;
    // Set when the dive button is released, cleared when it is pressed.
    bool specialdown = false;
    // The first active Shark of the scene, found on the first frame.
    Ref<Shark> shark;

    void DownPressRotate();
    void DownRelease();

    // `triform check`: the pitched part is set.
    void check(std::vector<std::string>& problems) const;

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace triform
