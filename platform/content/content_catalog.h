#pragma once
// The build's content: the closed list of scenes and templates in content/build.json, the
// files they live in, and the loader that turns them into scene objects.
//
// build.json:
//   { "start_scene": "Home",
//     "scenes":    { "Home": "scenes/home.json", "1": "scenes/level1.json" },
//     "templates": { "Assault Rifle Bullet": "templates/assault_rifle_bullet.json" } }
//
// Scene files hold {"objects": [...]}, template files {"root": {...}}; see scene_loader.h.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/expansion.h"
#include "platform/core/content_source.h"

namespace triform {

class ContentCatalog : public ContentSource {
  public:
    // Reads build.json in `content_dir`. Returns null and fills `errors` when it is broken.
    static std::unique_ptr<ContentCatalog> open(const std::filesystem::path& content_dir,
                                                std::vector<std::string>& errors);

    const std::filesystem::path& directory() const { return directory_; }
    const std::string& start_scene() const { return start_scene_; }
    std::vector<std::string> scene_names() const;
    std::vector<std::string> template_names() const;

    bool has_scene(std::string_view name) const override;
    bool build_scene(Scene& scene, std::string_view name,
                     std::vector<std::string>& errors) const override;
    std::filesystem::path scene_companion_file(std::string_view name,
                                               std::string_view extension) const override;
    bool has_template(std::string_view name) const override;
    SceneObject* build_template(Scene& scene, std::string_view name, SceneObject* parent,
                                std::vector<std::string>& errors) const override;
    SceneObject* build_prototype(Scene& scene, std::string_view name,
                                 std::vector<std::string>& errors,
                                 std::vector<FieldWrite>& writes) const override;

    // Builds a scene from a file given by path (tests and level designers); the file may
    // use the build's templates.
    bool build_scene_file(Scene& scene, const std::filesystem::path& file,
                          std::vector<std::string>& errors) const;

    // Parsed JSON of a template, cached. Null with an error when it can't be read.
    const nlohmann::json* template_json(std::string_view name, std::string& file,
                                        std::vector<std::string>& errors) const;

    // What each template measured so far expands to (see ExpansionMeter).
    std::map<std::string, Expansion, std::less<>>& expansion_cache() const {
        return expansion_cache_;
    }

    // Loads every scene and template into scratch scenes and lists every error found.
    std::vector<std::string> check_all(class Engine& engine) const;

  private:
    ContentCatalog() = default;
    // A file of the build by its path relative to the content folder, links followed.
    std::optional<nlohmann::json> read_content_json(const std::string& relative,
                                                    std::vector<std::string>& errors) const;
    static std::optional<nlohmann::json> read_json(const std::filesystem::path& file,
                                                   const std::string& shown_name,
                                                   std::vector<std::string>& errors);

    std::filesystem::path directory_;
    std::string start_scene_;
    std::map<std::string, std::string, std::less<>> scenes_;     // name -> relative file
    std::map<std::string, std::string, std::less<>> templates_;  // name -> relative file
    mutable std::map<std::string, nlohmann::json, std::less<>> template_cache_;
    mutable std::map<std::string, Expansion, std::less<>> expansion_cache_;
};

}  // namespace triform
