// A controls file reaching up into flow and into a wrapped library: two faults.
#include <SDL2/SDL.h>

#include "game/common/names.h"
#include "game/flow/general.h"
#include "platform/core/scene.h"
