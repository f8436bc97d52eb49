// Scene and template files: what they build, and the errors they report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/content_catalog.h"
#include "platform/core/engine.h"
#include "probe.h"

namespace triform {
namespace {

using testing::HasSubstr;
using testing_support::Probe;

class LoaderTest : public testing::Test {
  protected:
    // Components in content files are looked up by registered type name, so Probe is registered
    // before any scene is built. A catalogue that can't be opened comes back null, and the
    // assertion then prints the collected errors.
    void SetUp() override {
        testing_support::register_probe();
        std::vector<std::string> errors;
        catalog_ = ContentCatalog::open(TRIFORM_TEST_DATA_DIR "/content", errors);
        ASSERT_NE(catalog_, nullptr) << testing::PrintToString(errors);
        // The engine gets a plain pointer while the fixture keeps ownership, so catalog_ has to
        // stay in place for as long as a test loads or spawns through engine_.
        engine_.set_content(catalog_.get());
    }

    // Every error of one file, joined, for substring checks.
    std::string errors_of(std::string_view scene_name) {
        // The scene is a fresh one that is never made the running scene, so calls don't affect
        // each other. Use this only for files that must fail: a scene that builds fails the test
        // here.
        std::unique_ptr<Scene> scene = engine_.make_scene(std::string(scene_name));
        std::vector<std::string> errors;
        EXPECT_FALSE(catalog_->build_scene(*scene, scene_name, errors));
        EXPECT_EQ(scene->object_count(), 0u) << "a failed load leaves nothing behind";
        std::string joined;
        for (const std::string& e : errors) {
            joined += e + "\n";
        }
        return joined;
    }

    Engine engine_;
    std::unique_ptr<ContentCatalog> catalog_;
};

TEST_F(LoaderTest, BuildsHierarchyTransformsFieldsAndReferences) {
    ASSERT_TRUE(engine_.load_scene_now("basic"));
    Scene& scene = *engine_.scene();
    SceneObject* general = scene.find_path("level/General");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->tag(), "Controller");
    EXPECT_EQ(general->position(), glm::vec3(1, 2, 3));  // inherits the parent's position
    auto* probe = general->get_component<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->target.get(), scene.find_path("level/Panel"));
    // An entry that refers to nothing still takes its place in the list, so the length stays 2 and
    // later indexes wouldn't shift.
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_FALSE(probe->targets[1]);
    EXPECT_EQ(probe->projectile.name, "Bullet");
    // Colour channels are stored as fractions: 128 on a scale of 0 to 255 becomes about 0.502.
    EXPECT_NEAR(probe->tint.a, 128.0f / 255.0f, 1e-6);
    SceneObject* panel = scene.find_path("level/Panel");
    // A path lookup also finds objects that are switched off; otherwise panel would be null here.
    EXPECT_FALSE(panel->active_self());
    EXPECT_NEAR(panel->local_euler_angles().y, 90.0f, 1e-3);
}

TEST_F(LoaderTest, TemplateInstanceKeepsItsOwnReferencesAndTakesOverrides) {
    ASSERT_TRUE(engine_.load_scene_now("basic"));
    Scene& scene = *engine_.scene();
    SceneObject* body = scene.find_path("Rig/Body");
    ASSERT_NE(body, nullptr);
    auto* probe = body->get_component<Probe>();
    EXPECT_EQ(probe->count, 42);                               // override wins
    EXPECT_EQ(probe->target.get(), scene.find_path("level"));  // override's scene reference
    EXPECT_FALSE(scene.find_path("Rig/Body/Gun")->active_self());
    EXPECT_EQ(scene.find_path("Rig")->position(), glm::vec3(10, 0, 0));
}

// One load has to collect all of these messages, so the loader must carry on after a bad key,
// component, field, reference, id or template name instead of stopping at the first.
TEST_F(LoaderTest, ReportsEveryErrorWithFileObjectAndField) {
    const std::string errors = errors_of("broken");
    EXPECT_THAT(errors, HasSubstr("scenes/broken.json: A: unknown key 'positon'"));
    EXPECT_THAT(
        errors,
        HasSubstr("scenes/broken.json: A: components[0]: unknown component type 'NoSuchType'"));
    EXPECT_THAT(
        errors,
        HasSubstr("scenes/broken.json: A: components[1] (Probe).count: expected int, got text"));
    EXPECT_THAT(errors,
                HasSubstr("scenes/broken.json: A: components[1] (Probe).nope: unknown field"));
    EXPECT_THAT(errors,
                HasSubstr("(Probe).target: dangling reference: no object with id 'missing'"));
    EXPECT_THAT(errors, HasSubstr("scenes/broken.json: C: duplicate id 'dup'"));
    EXPECT_THAT(errors, HasSubstr("no template named 'Nowhere'"));
}

TEST_F(LoaderTest, BrokenJsonNamesTheFileAndPosition) {
    EXPECT_THAT(errors_of("bad_json"), HasSubstr("scenes/bad_json.json: broken JSON"));
    EXPECT_THAT(errors_of("bad_json"), HasSubstr("line 1"));
}

TEST_F(LoaderTest, TemplateThatContainsItselfIsAnErrorNotARecursion) {
    std::unique_ptr<Scene> scene = engine_.make_scene("s");
    std::vector<std::string> errors;
    // The failure shows up twice, as a null root and as an entry in errors. Without the check for
    // self-containment, building Loop would never end.
    SceneObject* root = catalog_->build_template(*scene, "Loop", nullptr, errors);
    EXPECT_EQ(root, nullptr);
    EXPECT_THAT(testing::PrintToString(errors), HasSubstr("template 'Loop' contains itself"));
}

TEST_F(LoaderTest, InvalidOrUnknownSceneLeavesTheRunningSceneAlone) {
    ASSERT_TRUE(engine_.load_scene_now("basic"));
    Scene* running = engine_.scene();
    // The result of load_scene only says whether the name is known. "broken" is therefore accepted
    // here, and its failure comes later, inside step, where the caller gets no return value.
    EXPECT_FALSE(engine_.load_scene("no such scene"));
    EXPECT_TRUE(engine_.load_scene("broken"));  // known: the load is tried at the end of the frame
    engine_.step(1.0f / 60);
    // The same pointer as before the step shows that the old scene was kept, not reloaded: a
    // failed build must not cost the game the scene it is running.
    EXPECT_EQ(engine_.scene(), running);
    EXPECT_EQ(engine_.active_scene_name(), "basic");
}

TEST_F(LoaderTest, SpawnNamesTheCopyAfterTheTemplateAndPlacesIt) {
    ASSERT_TRUE(engine_.load_scene_now("basic"));
    Scene& scene = *engine_.scene();
    // The glm quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
    ObjectRef copy = scene.spawn("Bullet", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Bullet(Clone)");
    EXPECT_EQ(copy->tag(), "playerbullet");
    EXPECT_EQ(copy->position(), glm::vec3(1, 2, 3));
    // No step has run since the spawn, so the created call must have happened inside spawn itself.
    EXPECT_TRUE(copy->get_component<Probe>()->created());
    // Into a running scene its components come to life in place, with their fields set (a
    // navigation agent or collider starting at the origin would be wrong).
    EXPECT_EQ(copy->get_component<Probe>()->position_when_created, glm::vec3(1, 2, 3));
    // Probe declares speed as 0 and the recorded value as -1, so 90 can only appear if the
    // template's field was set before the created call.
    EXPECT_EQ(copy->get_component<Probe>()->speed_when_created, 90.0f);
    // An unknown template name gives an unset reference, which callers must test before using it.
    EXPECT_FALSE(scene.spawn("Nothing", {}, glm::quat(1, 0, 0, 0)));
}

TEST_F(LoaderTest, CheckAllListsErrorsOfEveryBrokenFile) {
    // Unlike a single load, this goes through scenes and templates alike: the self-containing
    // template is reported next to the two broken scenes, while a file that loads properly must
    // not be mentioned.
    const std::vector<std::string> errors = catalog_->check_all(engine_);
    const std::string joined = testing::PrintToString(errors);
    EXPECT_THAT(joined, HasSubstr("scenes/broken.json"));
    EXPECT_THAT(joined, HasSubstr("scenes/bad_json.json"));
    EXPECT_THAT(joined, HasSubstr("contains itself"));
    EXPECT_THAT(joined, testing::Not(HasSubstr("basic.json")));
}

TEST(ContentCatalog, PathsOutsideTheContentFolderAreRefused) {
    const auto dir = std::filesystem::temp_directory_path() / "triform_catalog_paths";
    std::filesystem::create_directories(dir);
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the catalogue reads the file.
        std::ofstream(dir / "build.json")
            << R"({"scenes": {"evil": "../../etc/passwd", "abs": "/etc/passwd"}})";
    }
    std::vector<std::string> errors;
    EXPECT_EQ(ContentCatalog::open(dir, errors), nullptr);
    // Each entry gives one error, one for the path that climbs out with ".." and one for the
    // absolute path, so the first refusal doesn't hide the second.
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace triform
