// The progress store's open path over any file found at its place: a damaged file is moved
// aside, a foreign one left alone, the game's own read; then a write and a save.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_game.h"
#include "platform/store/sqlite_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace triform;
    namespace fs = std::filesystem;
    triform::log::set_console_enabled(false);
    static const fs::path folder =
        fuzz::scratch_folder() / ("triform_store_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "progress.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        SqliteStore store(file.string());
        (void)store.get_int("Level");
        (void)store.get_string("curGun");
        store.set_int("Coins", store.get_int("Coins") + 1);
        store.save();
    }
    fuzz::forget_log();
    return 0;
}
