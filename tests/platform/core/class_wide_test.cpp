// Class-wide fields have one owner, the registry: a scene load puts them back to their
// declared defaults, except those registered as outliving a scene.
#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/content_source.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace triform {
namespace {

// The initial values written here are the declared defaults that a reset returns to. They belong
// to the class, so they outlast both scenes and engines.
struct Tally : Behaviour {
    // A default other than zero lets the tests tell a real restore from mere zeroing.
    static inline int count = 3;
    static inline bool flag = false;
    static inline int best = 0;
    static inline Ref<Tally> live{};

    static void reflect(TypeBuilder<Tally>& t) {
        t.static_field("count", &Tally::count)
            .static_field("flag", &Tally::flag)
            .static_field("live", &Tally::live)
            .static_field("best", &Tally::best, ClassWide::OutlivesScene);
    }
};

// Two empty scenes, "a" and "b".
class TwoScenes : public ContentSource {
  public:
    bool has_scene(std::string_view name) const override { return name == "a" || name == "b"; }
    // The scene name is ignored, so "a" and "b" get the same content; unknown names are turned
    // away by has_scene.
    bool build_scene(Scene& scene, std::string_view, std::vector<std::string>&) const override {
        scene.create_object("Holder").add_component<Tally>();
        return true;
    }
    bool has_template(std::string_view) const override { return false; }
    SceneObject* build_template(Scene&, std::string_view, SceneObject*,
                                std::vector<std::string>&) const override {
        return nullptr;
    }
};

class ClassWideTest : public testing::Test {
  protected:
    void SetUp() override {
        register_type<Tally>("Tally");
        engine_.set_content(&content_);
    }
    void TearDown() override {
        // A scene load leaves best alone, so only a reset of everything stops one test's value
        // from reaching the next.
        TypeRegistry::instance().reset_class_wide_fields(TypeRegistry::Reset::Everything);
    }
    TwoScenes content_;
    Engine engine_;
};

TEST_F(ClassWideTest, ASceneLoadRestoresDeclaredDefaultsButKeepsLastingFields) {
    ASSERT_TRUE(engine_.load_scene_now("a"));
    Tally::count = 9;
    Tally::flag = true;
    Tally::best = 42;
    Tally::live = engine_.scene()->find_path("Holder")->get_component<Tally>();
    // Loading the second scene triggers the reset: count goes from 9 back to 3 and flag to false,
    // while best stays at 42.
    ASSERT_TRUE(engine_.load_scene_now("b"));
    EXPECT_EQ(Tally::count, 3);
    EXPECT_FALSE(Tally::flag);
    EXPECT_FALSE(Tally::live);
    EXPECT_EQ(Tally::best, 42) << "registered as outliving a scene";
}

TEST_F(ClassWideTest, AnUnknownSceneChangesNothingAndATestSetUpResetsEverything) {
    Tally::count = 9;
    Tally::best = 42;
    // The refused load must not reset anything, since the current scene would go on running with
    // its counters changed. Hence count is still 9 here.
    EXPECT_FALSE(engine_.load_scene_now("missing"));
    EXPECT_EQ(Tally::count, 9);
    TypeRegistry::instance().reset_class_wide_fields(TypeRegistry::Reset::Everything);
    EXPECT_EQ(Tally::count, 3);
    // Here best falls from 42 to 0, unlike in a scene load, because this reset includes the
    // lasting fields.
    EXPECT_EQ(Tally::best, 0);
}

}  // namespace
}  // namespace triform
