#pragma once
// Drag to spin: while the primary button (or finger) is down and the pointer is inside the
// spin area, a horizontal drag turns the object about its vertical axis, 15 degrees per
// unit of the "Mouse X" axis (right spins it to its left). The scene reports the area with
// IsInTouchArea and IsNotInTouchArea.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class RotateObject : public Behaviour {
  public:
    static void reflect(TypeBuilder<RotateObject>& t);

    // The pointer is inside the spin area.
    bool InTouchArea = false;

    void IsInTouchArea() { InTouchArea = true; }
    void IsNotInTouchArea() { InTouchArea = false; }

    void on_frame() override;
};

}  // namespace triform
