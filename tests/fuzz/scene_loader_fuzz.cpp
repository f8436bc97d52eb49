// Scene files as the loader sees them: any text, read with the build's templates available.
// Loading either builds the scene or lists errors; a failed load leaves nothing behind.
#include "fuzz_game.h"
#include "platform/content/scene_loader.h"
#include "platform/core/json_file.h"
#include "platform/core/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace triform;
    GameApp& app = fuzz::game();
    std::string error;
    std::optional<nlohmann::json> document =
        parse_json_text(fuzz::as_text(data, size), "fuzz.json", error);
    if (document) {
        std::unique_ptr<Scene> scene = app.engine().make_scene("fuzz");
        std::vector<std::string> errors;
        SceneLoader loader(app.content(), *scene);
        if (!loader.load_scene(*document, "fuzz.json", errors) && scene->object_count() != 0) {
            __builtin_trap();  // a failed load must leave nothing behind
        }
    }
    fuzz::forget_log();
    return 0;
}
