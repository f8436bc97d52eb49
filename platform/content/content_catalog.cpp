/*
 * Reads the build's list of scenes and templates, then hands the files it names to a SceneLoader
 * that builds objects from them. Opening fills two name-to-file maps once, and later calls look
 * names up there. Files of the build go through one path check before they are parsed. Parsed
 * templates stay in a cache that is filled from const methods, and the loader and the expansion
 * meter both read from it. Errors are appended to the caller's list, so one run can report
 * several.
 */
#include "platform/content/content_catalog.h"

#include "platform/content/scene_loader.h"
#include "platform/core/content_path.h"
#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"

namespace triform {
namespace {

bool read_name_map(const nlohmann::json& document, const char* key, const std::string& file,
                   std::map<std::string, std::string, std::less<>>& out,
                   std::vector<std::string>& errors) {
    // A missing map counts as an empty one and is no error.
    if (!document.contains(key)) {
        return true;
    }
    const nlohmann::json& entries = document[key];
    if (!entries.is_object()) {
        errors.push_back(file + ": " + key + ": expected an object of name: file");
        return false;
    }
    bool ok = true;
    for (const auto& [name, value] : entries.items()) {
        // A bad entry is left out and reported while the rest are still read, so one pass names
        // every bad entry.
        if (!value.is_string() || !is_plain_relative_path(value.get<std::string>())) {
            errors.push_back(file + ": " + key + "." + name +
                             ": expected a relative file path inside the content folder");
            ok = false;
            continue;
        }
        out.emplace(name, value.get<std::string>());
    }
    return ok;
}

}  // namespace

std::optional<nlohmann::json> ContentCatalog::read_json(const std::filesystem::path& file,
                                                        const std::string& shown_name,
                                                        std::vector<std::string>& errors) {
    return read_json_file(file, shown_name, errors);
}

std::optional<nlohmann::json> ContentCatalog::read_content_json(
    const std::string& relative, std::vector<std::string>& errors) const {
    std::filesystem::path file;
    std::string error;
    // Resolving against the content folder comes first; a path that fails never reaches the
    // parser.
    if (!resolve_content_path(directory_, relative, file, error)) {
        errors.push_back(relative + ": " + error);
        return std::nullopt;
    }
    return read_json(file, relative, errors);
}

std::unique_ptr<ContentCatalog> ContentCatalog::open(const std::filesystem::path& content_dir,
                                                     std::vector<std::string>& errors) {
    // The list may already hold errors from the caller, so success is judged by whether it grew,
    // not by whether it is empty.
    const std::size_t errors_before = errors.size();
    // The constructor is private, which rules out make_unique.
    auto catalog = std::unique_ptr<ContentCatalog>(new ContentCatalog());
    catalog->directory_ = content_dir;
    const std::string file = "build.json";
    std::optional<nlohmann::json> document = catalog->read_content_json(file, errors);
    if (!document) {
        return nullptr;
    }
    if (!document->is_object()) {
        errors.push_back(file + ": expected an object");
        return nullptr;
    }
    read_name_map(*document, "scenes", file, catalog->scenes_, errors);
    read_name_map(*document, "templates", file, catalog->templates_, errors);
    // The scenes must have been read by now, as the name is checked against them. Without this key
    // the start scene stays an empty string.
    if (document->contains("start_scene")) {
        const nlohmann::json& start = (*document)["start_scene"];
        if (!start.is_string() || !catalog->has_scene(start.get<std::string>())) {
            errors.push_back(file + ": start_scene: must name one of the scenes");
        } else {
            catalog->start_scene_ = start.get<std::string>();
        }
    }
    if (errors.size() != errors_before) {
        return nullptr;
    }
    return catalog;
}

std::vector<std::string> ContentCatalog::scene_names() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : scenes_) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> ContentCatalog::template_names() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : templates_) {
        names.push_back(name);
    }
    return names;
}

bool ContentCatalog::has_scene(std::string_view name) const {
    return scenes_.contains(name);
}

std::filesystem::path ContentCatalog::scene_companion_file(std::string_view name,
                                                           std::string_view extension) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        return {};
    }
    // With scenes/level1.json and the extension .png this gives scenes/level1.png under the
    // content folder; whether such a file exists is not checked here.
    std::filesystem::path file = directory_ / it->second;
    file.replace_extension(extension);
    return file;
}
bool ContentCatalog::has_template(std::string_view name) const {
    return templates_.contains(name);
}

bool ContentCatalog::build_scene(Scene& scene, std::string_view name,
                                 std::vector<std::string>& errors) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        errors.push_back("no scene named '" + std::string(name) + "' in the build");
        return false;
    }
    std::optional<nlohmann::json> document = read_content_json(it->second, errors);
    if (!document) {
        return false;
    }
    SceneLoader loader(*this, scene);
    return loader.load_scene(*document, it->second, errors);
}

bool ContentCatalog::build_scene_file(Scene& scene, const std::filesystem::path& file,
                                      std::vector<std::string>& errors) const {
    // The path is taken as given, without the content-folder check of read_content_json, so the
    // file may lie anywhere.
    std::optional<nlohmann::json> document = read_json(file, file.string(), errors);
    if (!document) {
        return false;
    }
    SceneLoader loader(*this, scene);
    return loader.load_scene(*document, file.string(), errors);
}

const nlohmann::json* ContentCatalog::template_json(std::string_view name, std::string& file,
                                                    std::vector<std::string>& errors) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        errors.push_back("no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // Set before the cache lookup, so callers get the file name for their messages on a cache hit
    // or a failed read as well.
    file = it->second;
    auto cached = template_cache_.find(name);
    if (cached != template_cache_.end()) {
        return &cached->second;
    }
    std::optional<nlohmann::json> document = read_content_json(it->second, errors);
    if (!document) {
        return nullptr;
    }
    // Map entries do not move when others are added, so the pointer stays good while more
    // templates load; the loader keeps pointers into this JSON until its fields are written. A
    // failed read is not stored, so the next call tries the file again.
    return &template_cache_.emplace(std::string(name), std::move(*document)).first->second;
}

SceneObject* ContentCatalog::build_template(Scene& scene, std::string_view name,
                                            SceneObject* parent,
                                            std::vector<std::string>& errors) const {
    SceneLoader loader(*this, scene);
    return loader.load_template(name, parent, errors);
}

SceneObject* ContentCatalog::build_prototype(Scene& scene, std::string_view name,
                                             std::vector<std::string>& errors,
                                             std::vector<FieldWrite>& writes) const {
    SceneLoader loader(*this, scene);
    // There is no parent, and the loader lists in `writes` the fields the JSON set.
    return loader.load_template(name, nullptr, errors, &writes);
}

namespace {

// The types' own checks of their scene data, on every component below `object`.
void check_components(const SceneObject& object, const std::string& file,
                      std::vector<std::string>& errors) {
    std::vector<std::string> problems;
    for (const auto& component : object.components()) {
        const TypeInfo* type = component->type_info();
        if (type == nullptr || !type->check) {
            continue;
        }
        // The list is reused, so it must be emptied, or a component would report the problems of
        // the one before it again.
        problems.clear();
        type->check(*component, problems);
        for (const std::string& problem : problems) {
            errors.push_back(file + ": " + object.path() + ": " + type->name + "." + problem);
        }
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        check_components(*object.child(i), file, errors);
    }
}

}  // namespace

std::vector<std::string> ContentCatalog::check_all(Engine& engine) const {
    std::vector<std::string> errors;
    for (const auto& [name, file] : scenes_) {
        std::unique_ptr<Scene> scratch = engine.make_scene(name);
        // The component checks run only on a scene that built; the objects of a failed one were
        // discarded and its errors are already listed. Each scene gets a scratch scene of its own,
        // which goes away at the end of the round.
        if (build_scene(*scratch, name, errors)) {
            for (const SceneObject* root : scratch->roots()) {
                check_components(*root, file, errors);
            }
        }
    }
    for (const auto& [name, file] : templates_) {
        std::unique_ptr<Scene> scratch = engine.make_scene("check");
        SceneLoader loader(*this, *scratch);
        if (const SceneObject* root = loader.load_template(name, nullptr, errors)) {
            check_components(*root, file, errors);
        }
    }
    return errors;
}

}  // namespace triform
