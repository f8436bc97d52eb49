#pragma once
// Turns scene and template JSON into scene objects, reporting every error with the file,
// the object path and the field. Nothing is left behind when a file has errors.
//
// An object:
//   { "id": "gun",                     optional, unique in its file: the target of {"ref": "gun"}
//     "name": "Cubee", "tag": "enemy", "layer": 0, "active": true,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   local, Euler degrees
//     "components": [ { "type": "EnemyScript", "fields": { "enemyhealth": 100 } } ],
//     "children": [ ...objects... ] }
// A template instance, in place of an object:
//   { "template": "player_rig", "id": "rig", "name": "...", "position": [...], "active": true,
//     "overrides": { "level/General": { "active": false,
//                                       "components": { "General": { "field": value } } } },
//     "children": [ ...extra objects... ] }
// References in field values: {"ref": "id"} or {"ref": "id", "path": "child/path"}; null is
// "no object". A reference inside a template names an id of that template.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/content_source.h"

namespace triform {

class ContentCatalog;
class Scene;
class SceneObject;

class SceneLoader {
  public:
    SceneLoader(const ContentCatalog& catalog, Scene& scene) : catalog_(catalog), scene_(scene) {}

    // Builds every object of a scene file ({"objects": [...]}) as roots of the scene.
    bool load_scene(const nlohmann::json& document, const std::string& file,
                    std::vector<std::string>& errors);
    // Builds the template's root under `parent`; returns it, or null on errors. With
    // `writes`, lists there every field set, in the order they were set.
    SceneObject* load_template(std::string_view template_name, SceneObject* parent,
                               std::vector<std::string>& errors,
                               std::vector<FieldWrite>* writes = nullptr);

  private:
    const ContentCatalog& catalog_;
    Scene& scene_;
};

}  // namespace triform
