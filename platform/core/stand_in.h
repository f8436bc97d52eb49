#pragma once
// What a checked reference hands out when it is dereferenced unset or gone: after the check
// has failed (a test fails, the game logs an error), the call lands on a stand-in object, or
// a stand-in component on it, that belongs to no running scene, so it changes nothing the game
// sees and never dereferences null. The stand-ins live for the whole process.
#include <functional>
#include <memory>
#include <typeindex>

namespace triform {

class Component;
class SceneObject;

SceneObject& stand_in_object();
// The stand-in component of `type` (made by `make` the first time).
Component& stand_in_component(std::type_index type,
                              const std::function<std::unique_ptr<Component>()>& make);

}  // namespace triform
