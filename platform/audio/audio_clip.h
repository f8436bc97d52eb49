#pragma once
// A sound effect by name. A clip whose file is missing or broken is silent: playing it
// does nothing, so a missing sound never stops the game.
#include <string>

namespace triform {

struct AudioClip {
    std::string name;
    std::string path;
    double length_seconds = 0.0;
    bool silent = true;
    int backend_slot = -1;  // the backend's handle for the loaded samples
};

}  // namespace triform
