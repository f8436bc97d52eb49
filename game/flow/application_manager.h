#pragma once
// The menu's quit button.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class ApplicationManager : public Behaviour {
  public:
    static void reflect(TypeBuilder<ApplicationManager>& t);

    void Quit();
};

}  // namespace triform
