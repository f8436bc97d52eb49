/*
 * Registers Spinner by name; DemoPanel is registered separately, in register_all_types.
 */
#include "app/demo/demo_types.h"

#include "app/demo/spinner.h"

namespace triform {

void register_demo_types() {
    register_type<Spinner>("Spinner");
}

}  // namespace triform
