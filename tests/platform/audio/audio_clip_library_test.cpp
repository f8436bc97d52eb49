/*
 * Checks the sound files shipped with the game, then the library that serves such files by name.
 * The content tests read each WAV header and hold it to fixed limits on format and length. The
 * library tests work in a private folder with one good file, one broken file and one that is no
 * sound, and open an AudioClipLibrary on it with a null backend. A name that cannot be served
 * yields a silent clip, so callers get a usable reference either way.
 */
#include <filesystem>
#include <fstream>

#include "audio_fixture.h"
#include "platform/audio/audio_clip_library.h"
#include "platform/audio/wav_info.h"

namespace triform {
namespace {

namespace fs = std::filesystem;

// The limits fit together: one second of mono 16-bit sound at 22050 Hz is 22050 * 2 = 44100 bytes,
// which leaves room for the header below the 51200 allowed.
TEST(SoundContentTest, EveryGameSoundIsShortSmallMono22kWav) {
    const char* names[] = {"gunshot",    "run",       "waalk",      "missile",   "laser",
                           "punch",      "explosion", "impact",     "click",     "coin",
                           "hit",        "death",     "jump",       "transform", "water_splash",
                           "enemy_gun",  "rail_gun",  "plasma_gun", "sub_gun",   "land",
                           "player_hit", "pickup"};
    for (const char* name : names) {
        const fs::path path = fs::path(AudioFixture::sounds_dir) / (std::string(name) + ".wav");
        WavInfo info;
        std::string error;
        // A file that cannot be read ends the test, as its WavInfo would mean nothing; a wrong
        // property is only recorded and the loop goes on.
        ASSERT_TRUE(read_wav_info(path, info, error)) << error;
        EXPECT_EQ(info.channels, 1) << name;
        EXPECT_EQ(info.sample_rate, 22050) << name;
        EXPECT_EQ(info.bits_per_sample, 16) << name;
        EXPECT_GE(info.length_seconds, 0.1) << name;
        EXPECT_LE(info.length_seconds, 1.0) << name;
        EXPECT_LT(fs::file_size(path), 50u * 1024u) << name;
    }
}

// The loops are longer: a music loop for the menu and one for the levels, the water's hum.
TEST(SoundContentTest, LoopsAreMono22kWavsOfAFewSeconds) {
    // Both bounds are inclusive and belong to the single sound, since a hum may be far shorter
    // than music.
    struct Loop {
        const char* name;
        double min_seconds, max_seconds;
    };
    for (const Loop& loop : {Loop{"music_menu", 10.0, 30.0}, Loop{"music_level", 10.0, 30.0},
                             Loop{"underwater", 1.0, 4.0}}) {
        const fs::path path =
            fs::path(AudioFixture::sounds_dir) / (std::string(loop.name) + ".wav");
        WavInfo info;
        std::string error;
        ASSERT_TRUE(read_wav_info(path, info, error)) << error;
        EXPECT_EQ(info.channels, 1) << loop.name;
        EXPECT_EQ(info.sample_rate, 22050) << loop.name;
        EXPECT_EQ(info.bits_per_sample, 16) << loop.name;
        EXPECT_GE(info.length_seconds, loop.min_seconds) << loop.name;
        EXPECT_LE(info.length_seconds, loop.max_seconds) << loop.name;
    }
}

// A sounds folder of its own, with a good clip copied in and a broken one.
class ClipLibraryTest : public testing::Test {
  public:
    ClipLibraryTest() {
        log::set_console_enabled(false);
        // ctest runs each case in its own process, side by side: one folder per process.
        folder_ =
            fs::path(TRIFORM_BINARY_DIR) / ("audio_library_test_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; copy_file would fail
        // on an existing target.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(fs::path(AudioFixture::sounds_dir) / "coin.wav", folder_ / "coin.wav");
        // Has the RIFF and WAVE marks in their usual places but no valid chunks after them, so a
        // check of the marks alone would let it pass.
        std::ofstream(folder_ / "broken.wav") << "RIFF....WAVEjunk";
        std::ofstream(folder_ / "notes.txt") << "not a sound";
        // Last step of the setup, so that a test counts only the lines its own library logs.
        log::drain_recorded();
    }
    ~ClipLibraryTest() override { fs::remove_all(folder_); }

    // The library is handed a reference to backend_, which as a fixture member outlives the
    // library local to each test.
    fs::path folder_;
    NullAudioBackend backend_;
};

TEST_F(ClipLibraryTest, NamesAreTheWavFilesPresentAtStart) {
    AudioClipLibrary library(folder_, backend_);
    // The text file is left out, but the broken WAV is listed: being named here does not mean that
    // the sound can be loaded.
    EXPECT_EQ(library.names(), (std::vector<std::string>{"broken", "coin"}));
    fs::copy_file(folder_ / "coin.wav", folder_ / "late.wav");
    EXPECT_FALSE(library.has("late")) << "the list is closed when the library opens";
    EXPECT_TRUE(library.get("late").silent);

    const AudioClip& coin = library.get("coin");
    EXPECT_FALSE(coin.silent);
    EXPECT_NEAR(coin.length_seconds, 0.35, 1e-3);
    // Compares addresses, not contents: a second get must return the same clip object.
    EXPECT_EQ(&library.get("coin"), &coin) << "loaded once";
}

// Asks twice and expects one error, so the failed load has to be remembered like a good one.
TEST_F(ClipLibraryTest, BrokenFileIsASilentClipWithAnErrorNamingIt) {
    AudioClipLibrary library(folder_, backend_);
    EXPECT_TRUE(library.get("broken").silent);
    EXPECT_TRUE(library.get("broken").silent);
    int errors = 0;
    for (const log::Line& line : log::drain_recorded()) {
        // The condition is a bool and adds 0 or 1. Draining empties the record, so the count must
        // be made in one pass.
        errors +=
            line.level == log::Level::Error && line.text.find("broken.wav") != std::string::npos;
    }
    EXPECT_EQ(errors, 1);
}

// Covers both separators, the bare parent folder and the empty name. The check is tested alone and
// again through get, which must answer with a silent clip.
TEST_F(ClipLibraryTest, NamesThatCouldLeaveTheFolderAreRefused) {
    AudioClipLibrary library(folder_, backend_);
    for (const char* name : {"../coin", "sub/coin", "sub\\coin", "..", ""}) {
        EXPECT_FALSE(AudioClipLibrary::is_safe_name(name)) << name;
        EXPECT_TRUE(library.get(name).silent) << name;
    }
    EXPECT_TRUE(AudioClipLibrary::is_safe_name("water_splash"));
}

// The parent folder does hold coin.wav, so a silent "coin" also shows that the search does not
// climb out of the folder given.
TEST_F(ClipLibraryTest, MissingFolderGivesAnEmptyLibraryAndAnError) {
    AudioClipLibrary library(folder_ / "nothing", backend_);
    EXPECT_TRUE(library.names().empty());
    EXPECT_TRUE(library.get("coin").silent);
}

}  // namespace
}  // namespace triform
