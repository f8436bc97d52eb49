// Where a MeshRenderer's box is drawn: its size, and for world-space bars only the filled part,
// kept against the left edge of the full box.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "platform/render/mesh_renderer.h"
#include "platform/render/model_library.h"
#include "platform/ui/image.h"
#include "support/core_fixture.h"

namespace triform {
namespace {

class MeshRendererModel : public CoreFixture {
  protected:
    MeshRendererModel() {
        SceneObject& bar = create("Bar");
        mesh_ = &bar.add_component<MeshRenderer>();
        mesh_->size = {2.0f, 0.2f, 0.1f};
        image_ = &bar.add_component<Image>();
        start();
    }
    // The drawn box's x extent in the object's own space.
    std::pair<float, float> x_extent(const glm::mat4& model) {
        return {(model * glm::vec4(-0.5f, 0, 0, 1)).x, (model * glm::vec4(0.5f, 0, 0, 1)).x};
    }
    MeshRenderer* mesh_ = nullptr;
    Image* image_ = nullptr;
};

TEST_F(MeshRendererModel, BoxWithoutAFillImageIsDrawnWhole) {
    image_->set_fill_amount(0.25f);  // not linked: no effect
    const auto model = mesh_->model_matrix(glm::mat4(1.0f));
    ASSERT_TRUE(model);
    EXPECT_EQ(x_extent(*model), std::make_pair(-1.0f, 1.0f));
    EXPECT_FLOAT_EQ((*model)[1][1], 0.2f);
}

TEST_F(MeshRendererModel, FilledBoxKeepsItsLeftEdgeAndShrinksFromTheRight) {
    mesh_->fillImage = Ref<Image>(image_);
    struct Case {
        float fill;
        float right;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.0f}, Case{0.25f, -0.5f}}) {
        image_->set_fill_amount(c.fill);
        const auto model = mesh_->model_matrix(glm::mat4(1.0f));
        ASSERT_TRUE(model) << c.fill;
        const auto [left, right] = x_extent(*model);
        EXPECT_NEAR(left, -1.0f, 1e-5f) << c.fill;
        EXPECT_NEAR(right, c.right, 1e-5f) << c.fill;
    }
    image_->set_fill_amount(0.0f);
    EXPECT_FALSE(mesh_->model_matrix(glm::mat4(1.0f))) << "an empty bar draws nothing";
}

TEST_F(MeshRendererModel, FillImageOfADestroyedObjectDrawsTheWholeBox) {
    SceneObject& source = scene().create_object("FillSource");
    Image& elsewhere = source.add_component<Image>();
    elsewhere.set_fill_amount(0.5f);
    mesh_->fillImage = Ref<Image>(&elsewhere);
    scene().destroy(source);
    step(1.0f / 60.0f);
    const auto model = mesh_->model_matrix(glm::mat4(1.0f));
    ASSERT_TRUE(model);
    EXPECT_EQ(x_extent(*model), std::make_pair(-1.0f, 1.0f));
}

// The check `triform check` runs: a model named in a scene must be readable and have the part
// named beside it; each problem names the field and what is wrong.
TEST_F(MeshRendererModel, CheckNamesAnUnreadableModelOrAMissingPart) {
    render::ModelLibrary::shared().set_directory(TRIFORM_CONTENT_DIR "/models");
    struct Case {
        const char* model;
        const char* part;
        const char* problem;  // empty: none
    };
    const Case cases[] = {
        {"titan", "Chest", ""},
        {"titan", "", ""},
        {"titan", "Tail", "part: the model 'titan' has no part 'Tail'"},
        {"no_such_model", "", "no_such_model.glb: the model file does not exist"},
        {"../titan", "", "is not a model name"},
        {"", "Chest", "part: 'Chest' is named but no model"},
    };
    for (const Case& c : cases) {
        mesh_->model = c.model;
        mesh_->part = c.part;
        std::vector<std::string> problems;
        mesh_->check(problems);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.model << " " << c.part << ": " << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.model << " " << c.part;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
}

}  // namespace
}  // namespace triform
