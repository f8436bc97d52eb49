#pragma once
// The laser beam: a line from the beam object to whatever its forward ray hits.
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/render/line_renderer.h"

namespace triform {

class LaserScript : public Behaviour {
  public:
    static void reflect(TypeBuilder<LaserScript>& t);

    // The line renderer on the beam's own object, fetched on the first frame.
    Ref<LineRenderer> lr;

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace triform
