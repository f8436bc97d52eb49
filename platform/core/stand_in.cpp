/*
 * Builds one private engine, scene and object on the first request, then hands out that object or
 * a component on it, cached by C++ type so later requests for a type get the same instance.
 */
#include "platform/core/stand_in.h"

#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {
namespace {

struct StandIns {
    // Members initialise in declaration order: the scene needs the engine and the object needs the
    // scene, so keep this order.
    Engine engine;
    std::unique_ptr<Scene> scene = engine.make_scene("stand-in");  // never started
    SceneObject& object = scene->create_object("stand-in");
    std::unordered_map<std::type_index, Component*> components;
};

StandIns& stand_ins() {
    // Made on first use and never destroyed: a reference may be dereferenced during exit.
    static StandIns* instance = new StandIns;
    return *instance;
}

}  // namespace

SceneObject& stand_in_object() {
    return stand_ins().object;
}

Component& stand_in_component(std::type_index type,
                              const std::function<std::unique_ptr<Component>()>& make) {
    StandIns& s = stand_ins();
    auto it = s.components.find(type);
    if (it == s.components.end()) {
        Component& made = s.object.add_component(make(), nullptr, 0);
        it = s.components.emplace(type, &made).first;
    }
    return *it->second;
}

}  // namespace triform
