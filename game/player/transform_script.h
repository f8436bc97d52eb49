#pragma once
// Switches the player between the Robot, Submarine and Shark forms in a three-second sequence.
#include <vector>

#include "game/common/form.h"
#include "game/common/slots.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class TransformScript : public Behaviour {
  public:
    static void reflect(TypeBuilder<TransformScript>& t);

    // Current or target form: 1 Robot, 2 Submarine, 3 Shark (kept in common for the lower layers).
    static inline int& n = slots::form;
    // A switch sequence is running.
    static inline bool transforming = false;

    // Form roots.
    ObjectRef robot;
    ObjectRef submarine;
    ObjectRef shark;
    // Effect when the Robot or the Shark changes.
    ObjectRef transformcompo;
    // Form bodies.
    ObjectRef rob;
    ObjectRef sh;
    ObjectRef sub;
    // Carries the audio source of every switch.
    ObjectRef transsound;
    // Main control canvas.
    ObjectRef canvas;
    // Minimap display.
    ObjectRef map;
    // Effect when the Submarine changes.
    ObjectRef transcompsunmarine;
    // Zoom joystick, hidden after every switch.
    ObjectRef zoomjiystick;
    // Canvases hidden and shown with the map.
    std::vector<ObjectRef> canvass;
    // Movement joysticks hidden during a switch.
    std::vector<ObjectRef> joys;
    // Transformcompo follows the Robot's body while set.
    bool robotStop = false;

    // Place the Robot body, n = 1, minimap index 0, start the switch.
    void RoboTrans();
    // Place the Submarine body, n = 2, minimap index 1, start the switch.
    void SubmTrans();
    // Place the Shark body, n = 3, minimap index 2, start the switch.
    void SharkTrans();

    void on_created() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    // Hide controls, play sound; 2 s: stop following; 3 s: show the form n and the controls.
    Routine switch_form();

    // Publishes the target form and starts the timed part of the switch.
    void begin_switch(Form form);
    // Tells the minimap which form's body to follow.
    void set_minimap_form(Form form);
};

}  // namespace triform
