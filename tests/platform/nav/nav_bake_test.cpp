// Navigation that costs only where it is used: no mesh for a scene without agents, the mesh
// baked beside the scene and loaded from there while it matches, rebuilt (and logged) when
// it does not, and a crowd that grows with the scene.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "nav_scene_fixture.h"
#include "platform/core/content_source.h"
#include "platform/nav/nav_bake.h"

namespace triform::nav::test {
namespace {

using testing::HasSubstr;

// Takes a nav mesh from building through its file on disk and back, and checks when each of these
// happens. The fixture gives the engine a content source that points the scene "nav" to a
// temporary file, so what one start writes is found by the next. restart_wall_level makes a new
// scene each time, and its shift changes the geometry so that the stored key no longer matches.
// Outcomes are read from the bake state, the key and the recorded log.
const glm::vec3 kSouthOfWall{-10.0f, 0.0f, -5.0f};
const glm::vec3 kNorthOfWall{-10.0f, 0.0f, 5.0f};

// The build's content as far as navigation sees it: scene "nav" keeps its bake in a
// temporary folder.
class BakeFolder : public ContentSource {
  public:
    // The test's name is part of the file name, so tests do not share a file. A leftover is
    // removed, because the first start relies on finding no bake.
    BakeFolder()
        : file_(std::filesystem::path(testing::TempDir()) /
                ("nav_bake_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                 ".navmesh")) {
        std::filesystem::remove(file_);
    }
    ~BakeFolder() override { std::filesystem::remove(file_); }

    const std::filesystem::path& file() const { return file_; }

    bool has_scene(std::string_view name) const override { return name == "nav"; }
    // Levels are made in code by the fixture, so building scenes or templates from content is not
    // supported here and reports failure.
    bool build_scene(Scene&, std::string_view, std::vector<std::string>&) const override {
        return false;
    }
    std::filesystem::path scene_companion_file(std::string_view name,
                                               std::string_view) const override {
        // Only "nav" has a place for its bake; an empty path stands for none.
        return name == "nav" ? file_ : std::filesystem::path();
    }
    bool has_template(std::string_view) const override { return false; }
    SceneObject* build_template(Scene&, std::string_view, SceneObject*,
                                std::vector<std::string>&) const override {
        return nullptr;
    }

  private:
    std::filesystem::path file_;
};

// Draining empties the record, so each call returns only the lines since the last one. Tests that
// look for several texts therefore keep the result in a variable.
std::string logged() {
    std::string lines;
    for (const log::Line& line : log::drain_recorded()) {
        lines += line.text + "\n";
    }
    return lines;
}

class NavBakeTest : public NavSceneFixture {
  protected:
    NavBakeTest() { engine_.set_content(&bakes_); }

    // A fresh run of the wall level with one agent, as a new load of the scene would be.
    void restart_wall_level(float wall_shift = 0.0f) {
        // The name must be the one BakeFolder knows, or the scene would have no bake file. The new
        // scene replaces the old one, so walker_ is set again below.
        owner_ = engine_.make_scene("nav");
        scene_ = owner_.get();
        build_wall_level();
        SceneObject& wall = *scene_->find_path("Wall");
        // The wall is moved before the start, so the shift is already part of the geometry that
        // the bake key is compared for.
        wall.set_position(wall.position() + glm::vec3(0.0f, 0.0f, wall_shift));
        walker_ = &add_agent("Walker", kSouthOfWall);
        // Drops lines from the setup and earlier runs, so that logged() afterwards tells only
        // about this start.
        log::clear_recorded();
        start();
    }

    BakeFolder bakes_;
    NavMeshAgent* walker_ = nullptr;
};

TEST_F(NavBakeTest, AScenesWithoutAgentsBuildsNoMeshUntilTheFirstAgentJoins) {
    build_wall_level();
    start();
    EXPECT_EQ(navigation().mesh(), nullptr);
    EXPECT_EQ(navigation().bake_state(), NavBakeState::NotNeeded);
    EXPECT_THAT(logged(), testing::Not(HasSubstr("nav mesh built")));

    NavMeshAgent& late = add_agent("Late", kSouthOfWall);
    // No frame is stepped in between: the first agent to join has the mesh built on the spot.
    ASSERT_NE(navigation().mesh(), nullptr);
    EXPECT_TRUE(late.is_on_nav_mesh());
}

TEST_F(NavBakeTest, AnAgentOnAnInactiveObjectStillGetsTheMeshAtStart) {
    build_wall_level();
    SceneObject& holder = scene_->create_object("Later");
    holder.set_active(false);
    NavMeshAgent& agent = add_agent("Sleeper", kSouthOfWall);
    // The agent is put under the inactive holder before the start, so it is inactive when the
    // scene starts and yet must count as a need for a mesh.
    agent.object().set_parent(&holder);
    start();
    EXPECT_NE(navigation().mesh(), nullptr);  // no Recast hitch when the play area opens
    holder.set_active(true);
    EXPECT_TRUE(agent.is_on_nav_mesh());
}

TEST_F(NavBakeTest, TheBakeIsUsedWhileItMatchesAndRebuiltWhenTheSceneChanges) {
    restart_wall_level();
    EXPECT_EQ(navigation().bake_state(), NavBakeState::Missing);
    EXPECT_THAT(logged(), HasSubstr("has no baked nav mesh"));
    // Key and polygon count are kept so that the next run can show it loaded the same mesh.
    const std::uint64_t key = navigation().bake_key();
    const int polygons = navigation().mesh()->polygon_count();
    std::string error;
    ASSERT_TRUE(navigation().write_bake(error)) << error;
    ASSERT_TRUE(std::filesystem::exists(bakes_.file()));

    restart_wall_level();
    EXPECT_EQ(navigation().bake_state(), NavBakeState::Fresh);
    EXPECT_EQ(navigation().bake_key(), key);
    const std::string fresh_log = logged();
    EXPECT_THAT(fresh_log, HasSubstr("uses its baked nav mesh"));
    EXPECT_THAT(fresh_log, testing::Not(HasSubstr("nav mesh built")));
    EXPECT_EQ(navigation().mesh()->polygon_count(), polygons);
    ASSERT_TRUE(walker_->set_destination(kNorthOfWall));  // the loaded mesh walks around the wall
    EXPECT_GT(run_until([&] { return arrived(*walker_); }, 30.0f), 0.0f);

    // The file on disk is unchanged but the wall has moved by 3 units, so the new key differs and
    // the mesh has to be built again.
    restart_wall_level(3.0f);
    EXPECT_EQ(navigation().bake_state(), NavBakeState::Stale);
    EXPECT_NE(navigation().bake_key(), key);
    const std::string stale_log = logged();
    EXPECT_THAT(stale_log, HasSubstr("is stale"));
    EXPECT_THAT(stale_log, HasSubstr("triform bake"));
    EXPECT_THAT(stale_log, HasSubstr("nav mesh built"));
    EXPECT_TRUE(walker_->is_on_nav_mesh());
}

TEST_F(NavBakeTest, ADamagedBakeIsReportedAndTheMeshIsBuiltInstead) {
    restart_wall_level();
    std::string error;
    ASSERT_TRUE(navigation().write_bake(error)) << error;
    {
        // Opening for reading as well as writing keeps the content; writing alone would empty the
        // file. One byte is changed, so the length stays right and the damage must be noticed in
        // another way.
        std::fstream file(bakes_.file(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(100);
        file.put('\x5a');
    }
    restart_wall_level();
    // Damage has no state of its own: it counts as stale, and only the log tells the two apart.
    EXPECT_EQ(navigation().bake_state(), NavBakeState::Stale);
    const std::string lines = logged();
    EXPECT_THAT(lines, HasSubstr(bakes_.file().string() + ": damaged"));
    EXPECT_THAT(lines, HasSubstr("nav mesh built"));
    EXPECT_TRUE(walker_->is_on_nav_mesh());
}

TEST(NavBakeFile, BrokenFilesAreNamedWithWhatIsWrong) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "nav_bake_broken.navmesh";
    const std::vector<unsigned char> data(64, 7);
    std::string error;
    ASSERT_TRUE(write_bake(file, 42, data, error)) << error;
    std::optional<NavBake> bake = read_bake(file, error);
    ASSERT_TRUE(bake) << error;
    EXPECT_EQ(bake->key, 42u);
    EXPECT_EQ(bake->data, data);

    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        std::string bytes;
        const char* says;
    };
    // Apart from the first, each case changes the good file in one way: a byte cut off, a byte
    // added, or byte 8 set to 9, which is read back as the format version. The copy in the last
    // case keeps replace from altering the original.
    const Case cases[] = {
        {"hello", "not a baked nav mesh"},
        {bytes.substr(0, bytes.size() - 1), "truncated"},
        {bytes + "x", "trailing bytes"},
        {std::string(bytes).replace(8, 1, "\x09"), "format version 9"},
    };
    for (const Case& c : cases) {
        {
            // The inner scope closes the file, so that everything is written before it is read
            // back.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        EXPECT_FALSE(read_bake(file, error));
        EXPECT_THAT(error, HasSubstr(file.string())) << c.says;
        EXPECT_THAT(error, HasSubstr(c.says));
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(read_bake(file, error));
    // The string still held the message of the last case, so this also shows that read_bake clears
    // it.
    EXPECT_EQ(error, "") << "a missing bake is not an error";
}

TEST_F(NavBakeTest, TheCrowdGrowsPastItsFirstSizeAndKeepsEveryAgentWalking) {
    build_wall_level();
    add_agent("First", kSouthOfWall);
    start();
    const int first_size = navigation().crowd()->max_agents();
    std::vector<NavMeshAgent*> agents;
    // Ten more than the first capacity, on top of the agent already there, forces the crowd to
    // grow.
    for (int i = 0; i < first_size + 10; ++i) {
        // Lays the agents out in rows of 30, so that they do not share a spot: number 31 stands at
        // x = -14.1, z = -13.8.
        NavMeshAgent& a = add_agent("A" + std::to_string(i), {-15.0f + 0.9f * float(i % 30), 0.0f,
                                                              -15.0f + 1.2f * float(i / 30)});
        agents.push_back(&a);
    }
    agents.front()->set_destination(kNorthOfWall);
    step_frames(2);  // a grow happened mid-walk
    NavMeshAgent& last = add_agent("Last", kSouthOfWall);
    EXPECT_GT(navigation().crowd()->max_agents(), first_size);
    // One agent first, then first_size + 10 in the loop and one last make first_size + 12, so none
    // was lost in growing.
    EXPECT_EQ(navigation().crowd()->agent_count(), first_size + 12);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->is_on_nav_mesh()) << a->object().name();
    }
    EXPECT_TRUE(last.is_on_nav_mesh());
    EXPECT_TRUE(agents.front()->has_destination());
    EXPECT_THAT(logged(), HasSubstr("the crowd grows to"));
}

}  // namespace
}  // namespace triform::nav::test
