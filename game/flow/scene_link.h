#pragma once
// A menu button's way to a scene of the build without a level's interstitial and wait (the
// showcase): Open loads `scene`. A name that is not in the build is logged and the menu stays.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class SceneLink : public Behaviour {
  public:
    static void reflect(TypeBuilder<SceneLink>& t);

    std::string scene;

    void Open();
    void check(std::vector<std::string>& problems) const;
};

}  // namespace triform
