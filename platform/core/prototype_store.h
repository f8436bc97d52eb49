#pragma once
// A scene's ready-made templates: the first spawn of a template builds it once from its data
// into a store outside the scene (never live, never found by lookups), with the fields its
// data set listed; every spawn after copies that prototype: the same objects, the same
// components, the same field values already decoded, set through the same fields in the same
// order, and references inside the copy pointing into the copy.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/content_source.h"
#include "platform/core/object_ref.h"

namespace triform {

class Engine;
class Scene;
class SceneObject;

class PrototypeStore {
  public:
    explicit PrototypeStore(Engine& engine);
    ~PrototypeStore();
    PrototypeStore(const PrototypeStore&) = delete;
    PrototypeStore& operator=(const PrototypeStore&) = delete;

    // Builds a copy of the template as a root of `into`, not live yet. Null with `errors`
    // when the template can't be built; null without errors when the content can't make
    // prototypes (the caller builds the template from its data then).
    SceneObject* instantiate(const ContentSource& content, std::string_view name, Scene& into,
                             std::vector<std::string>& errors);

    std::size_t size() const { return prototypes_.size(); }

  private:
    struct Prototype {
        ObjectRef root;
        std::vector<SceneObject*> objects;   // the root's subtree in pre-order
        std::vector<Component*> components;  // theirs, object by object
        struct Write {
            std::size_t component;  // index in `components`
            const FieldInfo* field;
        };
        std::vector<Write> writes;
        bool copyable = false;
    };
    const Prototype* find_or_build(const ContentSource& content, std::string_view name,
                                   std::vector<std::string>& errors);
    SceneObject* copy(const Prototype& prototype, Scene& into) const;

    Engine& engine_;
    std::unique_ptr<Scene> store_;
    std::map<std::string, Prototype, std::less<>> prototypes_;
};

}  // namespace triform
