// The live editor's reads and writes go through the type registry: an edit changes the
// component's (or the class-wide) field exactly as a scene file would set it, and a value the
// field cannot take is refused with a message naming the object, the component and the field,
// leaving the value as it was.
#include "app/live_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/controls/rotation.h"
#include "game/enemies/arrow_direction.h"
#include "game/flow/general.h"
#include "platform/core/type_registry.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Builds a small scene, types values into its components through the live editor, and checks the
// fields afterwards. Text goes through value_of to become a value, and write_field or
// write_class_wide then stores it or returns false with a message in error. The raw component
// pointers let the tests read the fields directly, without going back through the editor.
class LiveEditorTest : public GameFixture {
  protected:
    void SetUp() override {
        // The parent and child names give the path "rig/spinner" that the refusal messages must
        // begin with, so renaming either breaks those checks.
        SceneObject& rig = create("rig");
        SceneObject& spinner = create("spinner", &rig);
        rotation_ = &spinner.add_component<Rotation>();
        arrow_ = &spinner.add_component<ArrowDirection>();
        target_ = &create("target");
        start();
    }

    // The base fixture is constructed before this initializer runs, so engine() can be called
    // here, ahead of SetUp.
    LiveEditor live_editor_{engine()};
    Rotation* rotation_ = nullptr;
    ArrowDirection* arrow_ = nullptr;
    SceneObject* target_ = nullptr;
};

TEST_F(LiveEditorTest, TypedTextBecomesTheFieldsValue) {
    struct Case {
        const char* field;
        const char* typed;
    };
    std::string error;
    for (const Case& c : {Case{"forwardSpeed", "12.5"}, Case{"RotateAmount", "[0, 1, 0]"}}) {
        SCOPED_TRACE(c.field);
        EXPECT_TRUE(
            live_editor_.write_field(*rotation_, c.field, LiveEditor::value_of(c.typed), error))
            << error;
    }
    EXPECT_FLOAT_EQ(rotation_->forwardSpeed, 12.5f);
    EXPECT_EQ(rotation_->RotateAmount, glm::vec3(0.0f, 1.0f, 0.0f));

    // An object field takes a bare path (no quotes needed) and null.
    ASSERT_TRUE(live_editor_.write_field(*arrow_, "target", LiveEditor::value_of("target"), error))
        << error;
    EXPECT_EQ(arrow_->target.get(), target_);
    // Runs after the path edit on purpose: the reference is set by then, so a null result shows
    // that it was cleared.
    ASSERT_TRUE(live_editor_.write_field(*arrow_, "target", LiveEditor::value_of("null"), error));
    EXPECT_EQ(arrow_->target.get(), nullptr);
}

TEST_F(LiveEditorTest, AnEditTheFieldCannotTakeIsRefusedNamingObjectComponentAndField) {
    // A nonzero start value makes a refused edit that still wrote zero show up in the final check.
    rotation_->forwardSpeed = 25.0f;
    struct Case {
        Component* component;
        const char* field;
        const char* typed;
        const char* message;
    };
    // "1e39" parses as a number but exceeds the largest float, about 3.4e38, so it tests range
    // where "fast" tests type. "[1, 2]" is one element short of a vec3.
    const Case cases[] = {
        {rotation_, "forwardSpeed", "fast", "rig/spinner: Rotation.forwardSpeed: expected"},
        {rotation_, "forwardSpeed", "1e39", "rig/spinner: Rotation.forwardSpeed:"},
        {rotation_, "RotateAmount", "[1, 2]", "rig/spinner: Rotation.RotateAmount: expected"},
        {arrow_, "target", "nowhere", "rig/spinner: ArrowDirection.target: no object at path"},
        {rotation_, "nosuch", "1", "rig/spinner: Rotation.nosuch: no such field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.typed);
        std::string error;
        EXPECT_FALSE(
            live_editor_.write_field(*c.component, c.field, LiveEditor::value_of(c.typed), error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the wording stays free.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    EXPECT_FLOAT_EQ(rotation_->forwardSpeed, 25.0f);
    EXPECT_EQ(rotation_->RotateAmount, glm::vec3(0.0f));
}

TEST_F(LiveEditorTest, ClassWideFieldsAreListedByTypeAndWrittenThroughTheRegistry) {
    const auto types = LiveEditor::types_with_class_wide_fields();
    const TypeInfo* general = TypeRegistry::instance().find("General");
    ASSERT_NE(general, nullptr);
    EXPECT_NE(std::find(types.begin(), types.end(), general), types.end());
    // The list holds pointers, so the order is checked by name, not by address.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(),
                               [](auto* a, auto* b) { return a->name < b->name; }));

    std::string error;
    ASSERT_TRUE(live_editor_.write_class_wide(*general, "countLeftEnemies", 3, error)) << error;
    EXPECT_EQ(General::countLeftEnemies, 3);

    EXPECT_FALSE(live_editor_.write_class_wide(*general, "countLeftEnemies",
                                               LiveEditor::value_of("many"), error));
    EXPECT_EQ(error.rfind("General.countLeftEnemies (class-wide): expected", 0), 0u) << error;
    EXPECT_EQ(General::countLeftEnemies, 3);
    // An instance field is not class-wide.
    EXPECT_FALSE(live_editor_.write_class_wide(*general, "cam1count", 1, error));
    // The string still held the previous refusal, so exact equality also shows that a new message
    // replaces the old one.
    EXPECT_EQ(error, "General.cam1count (class-wide): no such field");
}

}  // namespace
}  // namespace triform
