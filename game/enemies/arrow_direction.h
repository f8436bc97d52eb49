#pragma once
// Keeps its object (a pointer arrow) turned towards a target.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class ArrowDirection : public Behaviour {
  public:
    static void reflect(TypeBuilder<ArrowDirection>& t);

    ObjectRef target;

    void on_frame() override;
};

}  // namespace triform
