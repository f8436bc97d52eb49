// Reading glTF binaries: a small model built here (two nodes, one coloured part, a turning
// clip) comes out in the engine's frame; damaged copies of it fail with the file and the glTF
// field at fault, never a crash.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <functional>

#include "platform/core/rotation_math.h"
#include "platform/render/model_asset.h"

namespace triform::render::testing {
namespace {

namespace fs = std::filesystem;

// Appends the raw bytes of the values, so T must be trivially copyable. The bytes keep the
// machine's own order, and glTF wants little-endian.
template <typename T>
void append(std::vector<unsigned char>& out, const std::vector<T>& values) {
    const std::size_t at = out.size();
    out.resize(at + values.size() * sizeof(T));
    std::memcpy(out.data() + at, values.data(), values.size() * sizeof(T));
}

// One triangle on a child node "Arm" of the root "Body"; a clip "wave" turns the arm.
struct TestModel {
    nlohmann::json json;
    std::vector<unsigned char> bin;

    // The order of the appends fixes the offsets written out by hand in the JSON: 0, 36, 72, 80
    // and 88, for 120 bytes in all. Changing the size of one block means moving each view after
    // it. The fourth index is only padding, which keeps the floats behind it on a four-byte
    // boundary; its view covers 6 of the 8 bytes.
    TestModel() {
        append(bin, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions, 36 bytes
        append(bin, std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1});  // normals, 36 bytes
        append(bin, std::vector<std::uint16_t>{0, 1, 2, 0});         // indices (+pad), 8 bytes
        append(bin, std::vector<float>{0, 1});                       // key times, 8 bytes
        // Quaternions (x, y, z, w): none, then 90 degrees about y.
        append(bin, std::vector<float>{0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f});  // 32 bytes
        // A braced list made up only of pairs that start with a string becomes a JSON object, any
        // other list an array. That is why an array holding a single object needs one more pair of
        // braces.
        json = {
            {"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0}}}}},
            {"nodes",
             {{{"name", "Body"}, {"children", {1}}, {"translation", {2, 0, 0}}},
              {{"name", "Arm"}, {"mesh", 0}}}},
            {"meshes",
             {{{"primitives",
                {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}},
                  {"indices", 2},
                  {"material", 0}}}}}}},
            {"materials",
             {{{"pbrMetallicRoughness",
                {{"baseColorFactor", {1, 0, 0, 1}}, {"roughnessFactor", 0.25}}},
               {"emissiveFactor", {0, 0, 1}}}}},
            {"buffers", {{{"byteLength", bin.size()}}}},
            {"bufferViews",
             {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
              {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
              {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 6}},
              {{"buffer", 0}, {"byteOffset", 80}, {"byteLength", 8}},
              {{"buffer", 0}, {"byteOffset", 88}, {"byteLength", 32}}}},
            {"accessors",
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", 3},
               {"type", "VEC3"},
               {"min", {0, 0, 0}},
               {"max", {1, 1, 0}}},
              {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
              {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
              {{"bufferView", 3},
               {"componentType", 5126},
               {"count", 2},
               {"type", "SCALAR"},
               {"min", {0}},
               {"max", {1}}},
              {{"bufferView", 4}, {"componentType", 5126}, {"count", 2}, {"type", "VEC4"}}}},
            {"animations",
             {{{"name", "wave"},
               {"samplers", {{{"input", 3}, {"output", 4}}}},
               {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}}}},
        };
    }

    // The glTF binary container: header, JSON chunk, BIN chunk, each padded to four bytes.
    std::vector<unsigned char> glb() const {
        std::string text = json.dump();
        // Padding comes before the lengths are written, because each chunk's length includes it.
        // Spaces keep the JSON parseable, while the binary chunk is filled with zeros.
        text.resize((text.size() + 3) / 4 * 4, ' ');
        std::vector<unsigned char> body = bin;
        body.resize((body.size() + 3) / 4 * 4, 0);
        std::vector<unsigned char> out;
        const auto u32 = [&out](std::uint32_t v) { append(out, std::vector<std::uint32_t>{v}); };
        u32(0x46546C67);
        u32(2);
        // The total counts the 12-byte header and an 8-byte chunk header before each of the two
        // chunks. It is computed from the current contents, so a model edited by a test still gets
        // a consistent container.
        u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + body.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<std::uint32_t>(body.size()));
        u32(0x004E4942);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

class ModelAssetTest : public ::testing::Test {
  protected:
    // Writes into one shared temporary folder, replacing a file of the same name. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before its path
    // is returned.
    fs::path write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const fs::path dir = fs::path(::testing::TempDir()) / "triform_model_asset_test";
        fs::create_directories(dir);
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }
};

TEST_F(ModelAssetTest, NodesPartsMaterialAndClipComeOutInTheEnginesFrame) {
    std::string error;
    const std::optional<ModelAsset> model = load_model(write("good.glb", TestModel().glb()), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->nodes[0].path, "Body");
    EXPECT_EQ(model->nodes[1].path, "Body/Arm");
    EXPECT_EQ(model->nodes[1].parent, 0);
    // glTF's +x is the model's left; the engine's +x is its right.
    EXPECT_FLOAT_EQ(model->nodes[0].translation.x, -2.0f);
    // The bare node name is enough here, although the stored path is "Body/Arm".
    EXPECT_EQ(model->find_node("Arm"), 1);

    ASSERT_EQ(model->parts.size(), 1u);
    const ModelPart& part = model->parts[0];
    EXPECT_FLOAT_EQ(part.mesh.positions[1].x, -1.0f);
    EXPECT_EQ(part.mesh.triangle_count(), 1u);
    // Mirrored and rewound: the triangle still faces its normal (counter-clockwise round it).
    const glm::vec3 a = part.mesh.positions[part.mesh.indices[0]];
    const glm::vec3 b = part.mesh.positions[part.mesh.indices[1]];
    const glm::vec3 c = part.mesh.positions[part.mesh.indices[2]];
    // Mirroring x alone would turn the triangle round: edges (-1, 0, 0) and (0, 1, 0) give a cross
    // product of (0, 0, -1), against the normal (0, 0, 1). Swapping two indices makes the dot
    // product +1.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), part.mesh.normals[0]), 0.0f);
    EXPECT_NEAR(part.material.base_color.r, 1.0f, 1e-5f);
    EXPECT_NEAR(part.material.base_color.g, 0.0f, 1e-5f);
    EXPECT_NEAR(part.material.roughness, 0.25f, 1e-5f);
    EXPECT_NEAR(part.material.emissive.b, 1.0f, 1e-5f);

    const AnimationClip* wave = model->find_clip("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->length, 1.0f);
    ASSERT_EQ(wave->tracks.size(), 1u);
    EXPECT_EQ(wave->tracks[0].path, "Body/Arm");
    EXPECT_EQ(wave->tracks[0].property, TrackProperty::Rotation);
    // 90 degrees about y in glTF's frame turns the other way in the mirrored one.
    const glm::vec3 forward =
        quat_from_euler_degrees(wave->tracks[0].keys[1].value) * glm::vec3(0, 0, 1);
    // Unmirrored, the turn would take +z to +x and give +1 here. The key is read as Euler degrees,
    // not as the quaternion stored in the file.
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
}

// One way to spoil a fresh TestModel. The change is made before glb() packs the model, so the
// container stays well formed and only the glTF content is wrong.
struct Damage {
    const char* name;
    std::function<void(TestModel&)> apply;
    const char* field;  // what the message must name
};

TEST_F(ModelAssetTest, ADamagedFileNamesItselfAndTheFieldAtFault) {
    // The clip case names node 9 of a model with two nodes, the keys case leaves two key times
    // with one value, and the last case makes Arm the parent of Body, closing a loop.
    const Damage cases[] = {
        {"no normals",
         [](TestModel& m) { m.json["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); },
         "meshes[0].primitives[0].attributes"},
        {"positions past the buffer",
         [](TestModel& m) {
             m.json["accessors"][0]["count"] = 300;
             // The view grows along with the count, 300 positions of 12 bytes being 3600, so the
             // accessor still fits its view and only the 120-byte buffer is overrun.
             m.json["bufferViews"][0]["byteLength"] = 3600;
         },
         "meshes[0].primitives[0].attributes.POSITION"},
        {"an index past the vertices",
         [](TestModel& m) {
             const std::uint16_t bad = 7;
             // Indices start at byte 72 and take two bytes each, so this replaces the second one;
             // valid values are 0 to 2.
             std::memcpy(m.bin.data() + 74, &bad, 2);
         },
         "meshes[0].primitives[0].indices"},
        {"a clip of a node that is not there",
         [](TestModel& m) { m.json["animations"][0]["channels"][0]["target"]["node"] = 9; },
         "animations[0].channels[0].target.node"},
        {"keys without values", [](TestModel& m) { m.json["accessors"][4]["count"] = 1; },
         "animations[0].samplers[0].output"},
        {"a node that is its own child", [](TestModel& m) { m.json["nodes"][1]["children"] = {0}; },
         "nodes[0]"},
    };
    // Each case starts from a new model and an empty message, so neither damage nor text carries
    // over. EXPECT rather than ASSERT lets the remaining cases run after a failure.
    for (const Damage& damage : cases) {
        TestModel model;
        damage.apply(model);
        const fs::path file = write("damaged.glb", model.glb());
        std::string error;
        EXPECT_FALSE(load_model(file, error)) << damage.name;
        EXPECT_NE(error.find(file.string()), std::string::npos) << damage.name << ": " << error;
        EXPECT_NE(error.find(damage.field), std::string::npos) << damage.name << ": " << error;
    }
}

TEST_F(ModelAssetTest, AMissingOrTruncatedFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(load_model("/nowhere/robot.glb", error));
    EXPECT_NE(error.find("/nowhere/robot.glb"), std::string::npos) << error;
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

    std::vector<unsigned char> bytes = TestModel().glb();
    // The JSON is far longer than the 120 bytes of binary data, so the cut falls inside the JSON
    // chunk while the header still announces the full length.
    bytes.resize(bytes.size() / 2);
    const fs::path file = write("truncated.glb", bytes);
    EXPECT_FALSE(load_model(file, error));
    // The message string is reused, but the earlier text named another path and so cannot satisfy
    // this check.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace triform::render::testing
