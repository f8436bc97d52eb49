/*
 * Declares the demo registration step that register_all_types runs.
 */
#pragma once

namespace triform {
void register_demo_types();
}
