#pragma once
// The laser beam: a line from the beam object to whatever its forward ray hits.
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class LaserScript : public Behaviour {
  public:
    static void reflect(TypeBuilder<LaserScript>& t);

    // The beam's own object, which carries the line renderer (a component reference once the render
    // components land).
    ObjectRef lr;

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace triform
