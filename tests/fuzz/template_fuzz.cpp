// Template expansion: a content folder of fuzzed templates that instance each other, plus a
// scene using them, checked the way `triform check` does. Input: a JSON object
//   {"scene": {"objects": [...]}, "templates": {"name": {"root": {...}}, ...}}
// Whatever the templates do (instance themselves, each other twice, nest deeply), the check
// ends quickly with a verdict.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_game.h"
#include "platform/content/content_catalog.h"
#include "platform/core/json_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path dir =
        triform::fuzz::scratch_folder() / ("triform_template_fuzz_" + std::to_string(::getpid()));
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace triform;
    GameApp& app = fuzz::game();
    std::string error;
    std::optional<nlohmann::json> input =
        parse_json_text(fuzz::as_text(data, size), "fuzz.json", error);
    if (!input || !input->is_object()) {
        return 0;
    }
    fs::remove_all(folder());
    fs::create_directories(folder() / "templates");
    nlohmann::json build = {{"scenes", {{"s", "s.json"}}}, {"templates", nlohmann::json::object()}};
    int index = 0;
    if (auto templates = input->find("templates");
        templates != input->end() && templates->is_object()) {
        for (const auto& [name, document] : templates->items()) {
            const std::string file = "templates/" + std::to_string(index++) + ".json";
            build["templates"][name] = file;
            std::ofstream(folder() / file) << document.dump();
        }
    }
    std::ofstream(folder() / "s.json") << input->value("scene", nlohmann::json::object()).dump();
    std::ofstream(folder() / "build.json") << build.dump();
    std::vector<std::string> errors;
    std::unique_ptr<ContentCatalog> catalog = ContentCatalog::open(folder(), errors);
    if (catalog) {
        catalog->check_all(app.engine());
    }
    fuzz::forget_log();
    return 0;
}
