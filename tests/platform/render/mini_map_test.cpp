// The minimap's overlay drawing: where enemies land around the followed target, which
// target it follows, and that a hidden canvas hides it.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"

namespace triform {
namespace {

// Sets up a scene with two followable targets, one enemy and a minimap with a child canvas. Tests
// run frames on it and read the overlay's draw commands, so no window or pixels are involved.
class MiniMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_console_enabled(false);
        register_ui_types();
        register_render_types();
        install_ui(engine_);
        install_render(engine_);
        input_.set_screen_size({1280, 720});
        engine_.set_service<Input>(&input_);
        auto scene = engine_.make_scene("minimap");
        // The raw pointers taken from here on outlive the move into adopt_scene, because moving a
        // unique_ptr hands over ownership without moving the scene itself.
        scene_ = scene.get();
        player_ = &scene_->create_object("Player");
        other_form_ = &scene_->create_object("OtherForm");
        other_form_->set_position({100.0f, 0.0f, 0.0f});
        enemy_ = &scene_->create_object("Enemy");
        enemy_->set_tag("enemy");
        SceneObject& holder = scene_->create_object("MiniMap");
        map_ = &holder.add_component<MiniMap>();
        map_->targets = {player_->ref(), other_form_->ref()};
        // The two targets stand 100 apart, five times this range, so an enemy near one is out of
        // reach while the other is followed.
        map_->range = 20.0f;
        map_->corner = ScreenCorner::TopRight;
        map_->size = 200.0f;
        map_->margin = 10.0f;
        canvas_object_ = &scene_->create_object("MiniMapCanvas2D", &holder);
        canvas_object_->add_component<Canvas>();
        engine_.adopt_scene(std::move(scene));
    }

    // Runs one frame first, so every call advances the scene. The reference reaches into the
    // scene's UI system: read it before stepping again.
    const std::vector<UiDrawCommand>& step() {
        input_.begin_frame();
        engine_.step(1.0f / 60.0f);
        return scene_->system<UiSystem>()->overlay().commands();
    }
    // The enemy marker's centre relative to the panel's centre, or false when not drawn.
    bool enemy_offset(glm::vec2& out) {
        for (const UiDrawCommand& c : step()) {
            // Colour alone identifies the marker, so enemy_color must differ from that of the
            // other quads. Without a match, out keeps whatever it held; check the result before
            // reading it.
            if (c.kind == UiDrawKind::Quad && c.quad.color == map_->enemy_color) {
                out = c.quad.rect.center() - map_->panel_rect({1280, 720}).center();
                return true;
            }
        }
        return false;
    }

    Engine engine_;
    Input input_;
    Scene* scene_ = nullptr;
    SceneObject* player_ = nullptr;
    SceneObject* other_form_ = nullptr;
    SceneObject* enemy_ = nullptr;
    SceneObject* canvas_object_ = nullptr;
    MiniMap* map_ = nullptr;
};

struct MarkerCase {
    const char* name;
    float player_yaw;
    glm::vec3 enemy;
    glm::vec2 direction;  // expected on the panel; zero = not drawn
};

class MiniMapMarkerTest : public MiniMapTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MiniMapMarkerTest, EnemyLandsWhereThePlayerSeesIt) {
    const MarkerCase& c = GetParam();
    player_->set_euler_angles({0.0f, c.player_yaw, 0.0f});
    enemy_->set_position(c.enemy);
    glm::vec2 offset;
    const bool drawn = enemy_offset(offset);
    if (c.direction == glm::vec2(0.0f)) {
        EXPECT_FALSE(drawn);
        return;
    }
    ASSERT_TRUE(drawn);
    // A dot product above 0.99 allows about 8 degrees of error. The length check then wants 10 /
    // 20 * 93 = 46.5 pixels for an enemy 10 units away.
    EXPECT_GT(glm::dot(glm::normalize(offset), c.direction), 0.99f)
        << "offset " << offset.x << ", " << offset.y;
    // Half the range out is half-way to the panel's edge (less half a marker).
    EXPECT_NEAR(glm::length(offset),
                glm::length(glm::vec2(c.enemy.x, c.enemy.z)) / 20.0f * (100.0f - 7.0f), 0.5f);
}

// At yaw 90 the player faces +x, so an enemy on +z appears to the left. In the last case both axes
// are under 20, but the distance is about 22.6, outside the circle.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniMapMarkerTest,
    ::testing::Values(MarkerCase{"Ahead", 0.0f, {0, 0, 10}, {0, 1}},
                      MarkerCase{"Right", 0.0f, {10, 0, 0}, {1, 0}},
                      MarkerCase{"Behind", 0.0f, {0, 0, -10}, {0, -1}},
                      MarkerCase{"TurnedRightSeesXAhead", 90.0f, {10, 0, 0}, {0, 1}},
                      MarkerCase{"TurnedRightSeesZOnTheLeft", 90.0f, {0, 0, 10}, {-1, 0}},
                      MarkerCase{"HeightIsIgnored", 0.0f, {0, 30, 10}, {0, 1}},
                      MarkerCase{"OutOfRange", 0.0f, {0, 0, 25}, {0, 0}},
                      MarkerCase{"RoundPanelCutsTheCorners", 0.0f, {16, 0, 16}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniMapTest, PanelSitsInItsCornerAndScalesWithTheCanvas) {
    // The origin is bottom-left: 1280 - 10 - 200 = 1070 across and 720 - 10 - 200 = 510 up.
    EXPECT_EQ(map_->panel_rect({1280, 720}), (PixelRect{{1070, 510}, {200, 200}}));
    map_->corner = ScreenCorner::BottomLeft;
    // Twice the reference resolution: everything doubles.
    EXPECT_EQ(map_->panel_rect({2560, 1440}), (PixelRect{{20, 20}, {400, 400}}));
}

TEST_F(MiniMapTest, FormIndexPicksTheFollowedTarget) {
    enemy_->set_position({95.0f, 0.0f, 0.0f});  // near the second form only
    glm::vec2 offset;
    EXPECT_FALSE(enemy_offset(offset));
    map_->form_index = 1;
    ASSERT_TRUE(enemy_offset(offset));
    // The enemy is 5 units on the -x side of the form at x = 100, hence left of the centre.
    EXPECT_LT(offset.x, 0.0f);
    map_->form_index = 7;  // no such form: the panel alone
    const std::vector<UiDrawCommand>& commands = step();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].quad.picture, map_->panel_picture_round);
}

TEST_F(MiniMapTest, DestroyedTargetLeavesThePanelAlone) {
    // Player and enemy were never moved, so a map still using the player's old position would add
    // a marker to the panel's single command.
    scene_->destroy(*player_);
    step();
    EXPECT_EQ(step().size(), 1u);
}

TEST_F(MiniMapTest, HiddenCanvasDrawsNothing) {
    EXPECT_FALSE(step().empty());
    canvas_object_->get_component<Canvas>()->set_enabled(false);
    EXPECT_TRUE(step().empty());
    // Switched back on so that the next empty frame can only come from the inactive object, not
    // from the disabled component.
    canvas_object_->get_component<Canvas>()->set_enabled(true);
    canvas_object_->set_active(false);
    EXPECT_TRUE(step().empty());
    canvas_object_->set_active(true);
    EXPECT_FALSE(step().empty());
}

}  // namespace
}  // namespace triform
