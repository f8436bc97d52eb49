// Spawning copies a template's prototype instead of reading its data again: every template of
// the build must come out of a spawn exactly as the loader builds it from its data, however
// often it is spawned and whatever happened to the copies spawned before.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/content_catalog.h"
#include "platform/core/content_source.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Everything the data of a template decides about a subtree, as JSON: names, tags, layers,
// flags, local transforms, component types, enabled flags and every field's value (references
// as paths, so a copy's reference into the prototype, or into another copy, shows).
nlohmann::json describe(const SceneObject& object) {
    nlohmann::json out;
    out["name"] = object.name();
    out["tag"] = object.tag();
    out["layer"] = object.layer();
    out["active"] = object.active_self();
    const glm::vec3 p = object.local_position();
    const glm::quat r = object.local_rotation();
    const glm::vec3 s = object.local_scale();
    // Rounded: setting a rotation normalises it, which may move its last bit.
    nlohmann::json transform = nlohmann::json::array();
    for (const float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z}) {
        transform.push_back(std::round(v * 1e5f) / 1e5f);
    }
    out["transform"] = transform;
    for (const auto& component : object.components()) {
        nlohmann::json c;
        c["type"] = std::string(component->type_name());
        c["enabled"] = component->enabled();
        if (const TypeInfo* type = component->type_info()) {
            for (const FieldInfo& field : type->fields) {
                if (!field.is_static && field.read) {
                    c["fields"][field.name] = field.read(component.get());
                }
            }
        }
        out["components"].push_back(c);
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        out["children"].push_back(describe(*object.child(i)));
    }
    return out;
}

// The build's content as it was before prototypes: every spawn builds its template from
// the template's data.
class TemplatesFromData : public ContentSource {
  public:
    explicit TemplatesFromData(const ContentSource& content) : content_(content) {}
    bool has_scene(std::string_view name) const override { return content_.has_scene(name); }
    bool build_scene(Scene& scene, std::string_view name,
                     std::vector<std::string>& errors) const override {
        return content_.build_scene(scene, name, errors);
    }
    bool has_template(std::string_view name) const override { return content_.has_template(name); }
    SceneObject* build_template(Scene& scene, std::string_view name, SceneObject* parent,
                                std::vector<std::string>& errors) const override {
        return content_.build_template(scene, name, parent, errors);
    }

  private:
    const ContentSource& content_;
};

class SpawnCopyTest : public GameFixture {
  protected:
    const ContentCatalog& catalog() {
        const auto* catalog = dynamic_cast<const ContentCatalog*>(engine().content());
        EXPECT_NE(catalog, nullptr);
        return *catalog;
    }
};

// Before the scene starts nothing comes to life: a copy must equal the loader's build.
TEST_F(SpawnCopyTest, EveryTemplateCopiesAsItsDataBuildsIt) {
    const ContentCatalog& content = catalog();
    const std::vector<std::string> names = content.template_names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<Scene> reference_scene = engine().make_scene("reference");
        std::vector<std::string> errors;
        SceneObject* built = content.build_template(*reference_scene, name, nullptr, errors);
        ASSERT_NE(built, nullptr) << testing::PrintToString(errors);
        built->set_name(name + "(Clone)");  // as a spawn names it
        const nlohmann::json expected = describe(*built);
        for (int copy = 1; copy <= 2; ++copy) {
            ObjectRef spawned = scene().spawn(name);
            ASSERT_TRUE(spawned);
            EXPECT_EQ(describe(*spawned), expected) << "copy " << copy;
            scene().destroy_immediate(*spawned);
        }
    }
}

// In a running scene: after a first copy has played half a second, a copy and a build from
// the template's data spawned in the same frame come to life alike.
TEST_F(SpawnCopyTest, ACopyComesToLifeAsABuildFromData) {
    const ContentCatalog& content = catalog();
    const TemplatesFromData from_data(content);
    start();
    for (const std::string& name : content.template_names()) {
        SCOPED_TRACE(name);
        ObjectRef first = scene().spawn(name);
        ASSERT_TRUE(first);
        step_seconds(0.5);
        // One after the other, so that neither sees the other in the scene.
        engine().set_content(&from_data);
        ObjectRef built = scene().spawn(name);
        engine().set_content(&content);
        ASSERT_TRUE(built);
        const nlohmann::json expected = describe(*built);
        scene().destroy_immediate(*built);
        ObjectRef copied = scene().spawn(name);
        ASSERT_TRUE(copied);
        EXPECT_EQ(describe(*copied), expected);
        scene().destroy(first);
        scene().destroy(copied);
        step();
    }
}
}  // namespace
}  // namespace triform
