#pragma once
// Where scenes and templates come from. The engine knows scenes only by name, from the
// build's closed list; it never turns a name into a path.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace triform {

class Scene;
class SceneObject;
class Component;
struct FieldInfo;

// One field value a template's data set, in the order the loader set them.
struct FieldWrite {
    Component* component;
    const FieldInfo* field;
};

class ContentSource {
  public:
    virtual ~ContentSource() = default;
    virtual bool has_scene(std::string_view name) const = 0;
    // Builds the named scene's objects into `scene` (not yet started). On failure fills
    // `errors` and leaves nothing behind in `scene`.
    virtual bool build_scene(Scene& scene, std::string_view name,
                             std::vector<std::string>& errors) const = 0;
    // Where data derived from the named scene is kept beside it: the scene's file with its
    // extension replaced by `extension` (".navmesh"). Empty for a scene not in the build.
    virtual std::filesystem::path scene_companion_file(std::string_view /*name*/,
                                                       std::string_view /*extension*/) const {
        return {};
    }
    virtual bool has_template(std::string_view name) const = 0;
    // Builds a copy of the template under `parent` (or as a root); returns its root or null.
    virtual SceneObject* build_template(Scene& scene, std::string_view name, SceneObject* parent,
                                        std::vector<std::string>& errors) const = 0;
    // As build_template, also listing in `writes` every field the template's data set; a
    // source that can't list them returns null and the template is built each time instead.
    virtual SceneObject* build_prototype(Scene& /*scene*/, std::string_view /*name*/,
                                         std::vector<std::string>& /*errors*/,
                                         std::vector<FieldWrite>& /*writes*/) const {
        return nullptr;
    }
};

}  // namespace triform
