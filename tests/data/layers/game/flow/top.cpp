// The top layer may include every layer below it, not the file that registers them all.
#include "game/enemies/enemy_script.h"
#include "game/game_types.h"
