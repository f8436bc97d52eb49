#pragma once
// The platform never includes game code.
#include "game/common/names.h"
#include "platform/core/scene.h"
