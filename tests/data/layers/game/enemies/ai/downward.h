#pragma once
// An enemies file (ai is part of enemies) including its own layer and those below: no fault.
#include <glm/vec3.hpp>

#include "game/common/names.h"
#include "game/controls/joystick.h"
#include "game/enemies/enemy_script.h"
#include "game/player/robot_handler.h"
