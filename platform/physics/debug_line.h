#pragma once
// The physics world's debug lines use the shared debug-line type.
#include "platform/core/debug_lines.h"
