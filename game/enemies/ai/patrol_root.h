#pragma once
// The scene's patrol routes: each child of this object is a route, the children of a route
// are its nodes in travel order. The last one created is the one in Instance.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class PatrolRoot : public Behaviour {
  public:
    static void reflect(TypeBuilder<PatrolRoot>& t);

    static Ref<PatrolRoot> Instance;

    void on_created() override;
    void on_destroyed() override;
};

}  // namespace triform
