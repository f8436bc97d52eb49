// Content a fuzzer or a careless edit could produce: every case is a clear error naming the
// file (and the object and field where there is one), never a crash, a hang or a silent change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/content/content_catalog.h"
#include "platform/core/engine.h"
#include "probe.h"

namespace triform {
namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

// A content folder of its own for each case: build.json plus the files the case writes.
class ContentFolder {
  public:
    // The process id keeps parallel runs apart and the name keeps cases apart, so it must be
    // usable in a file name.
    explicit ContentFolder(const std::string& name)
        : dir_(fs::temp_directory_path() /
               ("triform_hostile_" + std::to_string(::getpid()) + "_" + name)) {
        fs::remove_all(dir_);
        // Both folders exist even if the case leaves one empty, because opening a stream for
        // writing creates no folders.
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "templates");
    }
    ~ContentFolder() { fs::remove_all(dir_); }

    void write(const std::string& relative, const std::string& text) const {
        // The temporary stream closes here, so the text is on disk before the catalog reads it. An
        // existing file is replaced.
        std::ofstream(dir_ / relative) << text;
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

// Maps each name to its path relative to the content folder. Both sections are present even when
// empty, so a case with only scenes still gets a complete build file.
std::string build_json(const std::map<std::string, std::string>& scenes,
                       const std::map<std::string, std::string>& templates) {
    nlohmann::json doc = {{"scenes", nlohmann::json::object()},
                          {"templates", nlohmann::json::object()}};
    for (const auto& [name, file] : scenes) {
        doc["scenes"][name] = file;
    }
    for (const auto& [name, file] : templates) {
        doc["templates"][name] = file;
    }
    return doc.dump();
}

// Every error `triform check` would list for the folder, joined.
std::string check_errors(const ContentFolder& folder) {
    // Cases with a Probe component need the type known, or they would fail on the type before
    // reaching the field under test.
    testing_support::register_probe();
    std::vector<std::string> errors;
    std::unique_ptr<ContentCatalog> catalog = ContentCatalog::open(folder.dir(), errors);
    // A null catalog means that opening failed, and its errors are what is reported. Otherwise the
    // list from the full check takes their place.
    if (catalog != nullptr) {
        // Declared inside the block, so the engine is gone before the catalog it points to.
        Engine engine;
        engine.set_content(catalog.get());
        errors = catalog->check_all(engine);
    }
    std::string joined;
    for (const std::string& e : errors) {
        joined += e + "\n";
    }
    return joined;
}

// A file text that starts with "link:" stands for a symbolic link to the rest of the text. A case
// that brings its own build.json replaces the generated one.
struct HostileContent {
    const char* what;
    std::map<std::string, std::string> files;  // relative path -> text; "build.json" optional
    const char* message;
};

// Prints the short name in place of the file texts, which can be very long.
void PrintTo(const HostileContent& c, std::ostream* os) {
    *os << c.what;
}

std::string scene_of(const std::string& object) {
    return R"({"objects": [)" + object + "]}";
}

// 24 small templates, each instancing the next twice: 16 million objects once expanded.
std::map<std::string, std::string> doubling_templates() {
    std::map<std::string, std::string> files;
    // Level i holds 2^i objects once expanded, so t0 to t23 make 2^24 - 1 = 16777215. Counted from
    // the bottom, t8 expands to 65535 and t7 to 131071, the first above the limit of 100000; the
    // expected chain ends at t7.
    for (int i = 0; i < 24; ++i) {
        const std::string next = "t" + std::to_string(i + 1);
        // The last template has no children, which ends the series without a missing name.
        const std::string children =
            i == 23 ? "[]"
                    : R"([{"template": ")" + next + R"("}, {"template": ")" + next + R"("}])";
        files["templates/t" + std::to_string(i) + ".json"] =
            R"({"root": {"name": "N", "children": )" + children + "}}";
    }
    files["scenes/s.json"] = scene_of(R"({"template": "t0"})");
    return files;
}

// 10,000 objects, each the only child of the one before.
std::string nested_children(int count) {
    std::string text;
    // All the openings come first, then as many closings. Each object adds two levels of JSON,
    // itself and its list, so 10000 objects nest 20000 deep and the limit of 256 is met while the
    // text is still being parsed.
    for (int i = 0; i < count; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    for (int i = 0; i < count; ++i) {
        text += "]}";
    }
    return text;
}

// A chain of templates, each holding the next one level down: 300 levels in all.
std::map<std::string, std::string> deep_template_chain() {
    std::map<std::string, std::string> files;
    // Each file is shallow by itself, so the parser's own depth limit is not met. Only following
    // the chain gives 300 levels, past the 256 allowed. No scene uses it: the error names the
    // template file.
    for (int i = 0; i < 300; ++i) {
        const std::string children =
            i == 299 ? "[]" : R"([{"template": "c)" + std::to_string(i + 1) + R"("}])";
        files["templates/c" + std::to_string(i) + ".json"] =
            R"({"root": {"name": "N", "children": )" + children + "}}";
    }
    return files;
}

class HostileContentTest : public testing::TestWithParam<HostileContent> {};

// Writes the case's files under a generated build.json, runs the full check and looks for the
// message among the errors. A part of the text is enough, as one fault may be reported along with
// others.
TEST_P(HostileContentTest, IsAClearError) {
    const HostileContent& c = GetParam();
    ContentFolder folder(c.what);
    std::map<std::string, std::string> scenes;
    std::map<std::string, std::string> templates;
    for (const auto& [file, text] : c.files) {
        // The names in the build file come from the file names: templates/t0.json becomes t0,
        // which is how the templates refer to each other. An entry for build.json matches neither
        // branch and is not listed.
        if (file.starts_with("scenes/")) {
            scenes[fs::path(file).stem().string()] = file;
        } else if (file.starts_with("templates/")) {
            templates[fs::path(file).stem().string()] = file;
        }
    }
    // Written before the case's files, so that a build.json of the case's own overwrites it or
    // takes its place as a link.
    folder.write("build.json", build_json(scenes, templates));
    for (const auto& [file, text] : c.files) {
        if (text.starts_with("link:")) {
            // A link cannot be created over an existing file, and build.json was written just
            // above. Removing a file that is not there is no error.
            fs::remove(folder.dir() / file);
            // Skips the five characters of "link:". A relative target counts from the link's own
            // folder, so "../../" inside templates leads to the parent of the content folder.
            fs::create_symlink(text.substr(5), folder.dir() / file);
        } else {
            folder.write(file, text);
        }
    }
    const std::string errors = check_errors(folder);
    EXPECT_THAT(errors, HasSubstr(c.message)) << errors;
}

// Several numbers are picked to look valid if cut down: the low 32 bits of -2^63 and of 2^32 are
// all zero, which would pass as layer 0, and 2^64 - 1 would become -1. In the list case 3e38 still
// fits a float, whose limit is about 3.4e38, so the error must name tint with its 1e300 and not
// offset. 1e400 does not even fit a double and fails in the parser, before a field is known.
INSTANTIATE_TEST_SUITE_P(
    Reading, HostileContentTest,
    testing::Values(
        HostileContent{"BuildFileNumberBeyondADouble",
                       {{"build.json", R"({"scenes": {}, "start_scene": 1e400})"}},
                       "build.json: broken JSON: number overflow parsing '1e400'"},
        HostileContent{"SceneNumberBeyondADouble",
                       {{"scenes/s.json", scene_of(R"({"name": "A", "position": [1e400, 0, 0]})")}},
                       "scenes/s.json: broken JSON: number overflow parsing '1e400'"},
        HostileContent{"TemplateNumberBeyondADouble",
                       {{"templates/t.json", R"({"root": {"name": "T", "layer": 1e400}})"}},
                       "templates/t.json: broken JSON: number overflow parsing '1e400'"},
        HostileContent{"SceneNestedTooDeep",
                       {{"scenes/s.json", scene_of(nested_children(10000))}},
                       "scenes/s.json: broken JSON: lists and objects nested deeper than 256"},
        HostileContent{"TemplatesDoublingEachOther", doubling_templates(),
                       "scenes/s.json: expands to more than 100000 objects (template chain: t0 > "
                       "t1 > t2 > t3 > t4 > t5 > t6 > t7)"},
        HostileContent{"TemplateChainTooDeep", deep_template_chain(),
                       "templates/c0.json: objects nested deeper than 256 levels (template chain: "
                       "c0 > c1 > "},
        HostileContent{
            "LayerOfMinusTwoToThe63",
            {{"scenes/s.json", scene_of(R"({"name": "A", "layer": -9223372036854775808})")}},
            "scenes/s.json: A: layer: expected an int from 0 to 31"},
        HostileContent{"LayerOfTwoToThe32",
                       {{"scenes/s.json", scene_of(R"({"name": "A", "layer": 4294967296})")}},
                       "scenes/s.json: A: layer: expected an int from 0 to 31"},
        HostileContent{"PositionBeyondAFloat",
                       {{"scenes/s.json", scene_of(R"({"name": "A", "position": [0, 1e39, 0]})")}},
                       "scenes/s.json: A: position: [1]: float out of range: 1e+39"},
        HostileContent{
            "FloatFieldBeyondAFloat",
            {{"scenes/s.json",
              scene_of(
                  R"({"name": "A", "components": [{"type": "Probe", "fields": {"speed": -1e39}}]})")}},
            "scenes/s.json: A: components[0] (Probe).speed: float out of range: -1e+39"},
        HostileContent{
            "IntFieldBeyond32Bits",
            {{"scenes/s.json",
              scene_of(
                  R"({"name": "A", "components": [{"type": "Probe", "fields": {"count": 99999999999}}]})")}},
            "scenes/s.json: A: components[0] (Probe).count: int out of range: 99999999999"},
        HostileContent{
            "IntFieldOfTwoToThe64MinusOne",
            {{"scenes/s.json",
              scene_of(
                  R"({"name": "A", "components": [{"type": "Probe", "fields": {"count": 18446744073709551615}}]})")}},
            "(Probe).count: int out of range: 18446744073709551615"},
        HostileContent{
            "ListOfFloatsWithAHugeOne",
            {{"scenes/s.json",
              scene_of(
                  R"({"name": "A", "components": [{"type": "Probe", "fields": {"offset": [0, 0, 3e38], "tint": [1, 1, 1e300]}}]})")}},
            "(Probe).tint: expected a colour [r, g, b(, a)]"},
        HostileContent{"SceneLinkedOutOfTheFolder",
                       {{"scenes/s.json", "link:/etc/hostname"}},
                       "scenes/s.json: leads outside the content folder (through a symbolic link)"},
        HostileContent{"TemplateInAFolderLinkedOut",
                       {{"templates/t.json", "link:../../"}},
                       "templates/t.json: leads outside the content folder"},
        HostileContent{"BuildFileLinkedOut",
                       {{"build.json", "link:/etc/hostname"}},
                       "build.json: leads outside the content folder"}),
    [](const testing::TestParamInfo<HostileContent>& info) {
        // The same text names the test and the folder, so it must be unique and hold only letters
        // and digits.
        return std::string(info.param.what);
    });

}  // namespace
}  // namespace triform
