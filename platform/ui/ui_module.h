#pragma once
// The user-interface module: component types for scene data, and the per-scene system.
//
//   register_ui_types();                // Canvas, UiRect, Image, Text, Button, ScreenElement
//   install_ui(engine);                 // before making scenes: every scene gets a UiSystem
//   engine.scene()->system<UiSystem>()->build_draw_list(screen, commands);   // each frame
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace triform {

class Engine;

// Idempotent.
void register_ui_types();
// Adds a UiSystem to every scene made from now on (once per scene, however often called).
void install_ui(Engine& engine);

}  // namespace triform
