#include "app/game_app.h"

#include <cstdlib>

#include "app/game_modules.h"
#include "platform/app/random.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/render/model_library.h"
#include "platform/store/current_store.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

#ifndef TRIFORM_DEFAULT_CONTENT_DIR
#define TRIFORM_DEFAULT_CONTENT_DIR "content"
#endif
#ifndef TRIFORM_INSTALLED_CONTENT_FROM_BIN
#define TRIFORM_INSTALLED_CONTENT_FROM_BIN "../share/triform/content"
#endif

namespace triform {

GameApp::GameApp(GameOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    flush_store();
    set_current_store(nullptr);
    engine_.unload_scene();  // the last scene ends before the store
}

std::filesystem::path GameApp::default_content_dir() {
    if (const char* env = std::getenv("TRIFORM_CONTENT"); env != nullptr && *env != '\0') {
        return env;
    }
    // An installed game (cmake --install, the .deb) keeps its content in share/triform beside
    // its bin folder, wherever the prefix is; a build tree has none there.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            (executable.parent_path() / TRIFORM_INSTALLED_CONTENT_FROM_BIN).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "build.json", error)) {
            return installed;
        }
    }
    return TRIFORM_DEFAULT_CONTENT_DIR;
}

bool GameApp::init(std::vector<std::string>& errors) {
    const std::size_t errors_before = errors.size();
    register_all_types();
    const std::filesystem::path content_dir =
        options_.content_dir.empty() ? default_content_dir() : options_.content_dir;
    // The content's own sounds; a content folder without any (a test's) uses the build's.
    std::error_code no_sounds;
    const std::filesystem::path sounds =
        std::filesystem::is_directory(content_dir / "sounds", no_sounds) ? content_dir / "sounds"
                                                                         : default_sounds_dir();
    content_ = ContentCatalog::open(content_dir, errors);
    render::ModelLibrary::shared().set_directory(content_dir / "models");
    if (!content_) {
        errors.push_back("content folder: " + content_dir.string());
        return false;
    }
    engine_.set_content(content_.get());
    engine_.add_scene_starting_listener([this](const std::string&) {
        Random::seed(Random::scene_seed(options_.seed, engine_.time().frame));
        // Between scenes no frame is played: the moment to fold the store's log into its
        // file, which waits for the disk, so that no save during play ever does.
        if (auto* file_store = dynamic_cast<SqliteStore*>(store_.get())) {
            file_store->checkpoint();
        }
    });

    std::vector<std::string> setting_errors;
    settings_ = Settings::load(content_dir / "settings.json", setting_errors);
    for (const std::string& e : setting_errors) {
        errors.push_back(e);
    }
    // The local test provider: no ad network is contacted.
    ads_ = std::make_unique<TestAdsProvider>(TestAdsConfig::from_settings(settings_),
                                             [this] { return engine_.time().unscaled_time; });
    install_game_modules(engine_, *ads_,
                         {.audio_device = options_.want_audio_device, .sounds_dir = sounds});

    if (options_.fresh_store) {
        store_ = std::make_unique<MemoryStore>();
    } else {
        const std::string path = options_.store_path.empty() ? SqliteStore::default_path()
                                                             : options_.store_path.string();
        store_ = std::make_unique<SqliteStore>(path, options_.on_store_problem);
    }
    set_current_store(store_.get());

    app_services_ = std::make_unique<AppServices>(engine_);
    input_.set_platform(options_.headless ? RuntimePlatform::Headless : RuntimePlatform::Desktop);
    engine_.set_service<Input>(&input_);
    engine_.set_service<KeyValueStore>(store_.get());
    engine_.set_service<Settings>(&settings_);
    engine_.set_service<AppServices>(app_services_.get());
    return errors.size() == errors_before;
}

void GameApp::flush_store() {
    if (store_ && store_->has_pending()) {
        store_->save();
    }
}

}  // namespace triform
