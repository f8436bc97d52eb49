// The device backend on SDL's dummy driver: it takes sound and plays it to nowhere. Skipped
// where SDL cannot open even that.
#include <cstdlib>

#include "audio_fixture.h"
#include "platform/audio/mixer_audio_backend.h"

namespace triform {
namespace {

// Each test needs the driver chosen before SDL audio is opened, which is why it is set in the
// constructor.
class MixerBackendTest : public testing::Test {
  public:
    MixerBackendTest() {
        log::set_console_enabled(false);
        // The last argument replaces a value already in the environment, so a developer's own
        // setting cannot send the test to real speakers.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Audio::set_paused(false);
    }
    ~MixerBackendTest() override { Audio::set_paused(false); }
};

// Asks for a device through install_audio and expects the silent backend, named "none", in its
// place. The dummy driver does not count as a device, and this is no error: each line logged must
// be at Info level.
TEST_F(MixerBackendTest, DummyDriverFallsBackToSilentPlayWithAnInfoLine) {
    Engine engine;
    log::drain_recorded();
    AudioRuntime& runtime = install_audio(engine, true, AudioFixture::sounds_dir);
    EXPECT_STREQ(runtime.backend().name(), "none");
    bool told = false;
    for (const log::Line& line : log::drain_recorded()) {
        EXPECT_EQ(line.level, log::Level::Info) << line.text;
        told = told || line.text.find("without sound") != std::string::npos;
    }
    EXPECT_TRUE(told);
}

TEST_F(MixerBackendTest, PlaysPausesAndResumesOnTheDevice) {
    std::string why;
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(why);
    if (mixer == nullptr) {
        GTEST_SKIP() << "no SDL audio: " << why;
    }
    EXPECT_EQ(mixer->driver(), "dummy");
    EXPECT_FALSE(mixer->has_real_device());
    // Taken before the move: ownership passes to the runtime, but the object keeps its address, so
    // the reference stays valid while the runtime lives.
    MixerAudioBackend& backend = *mixer;
    AudioRuntime runtime(std::move(mixer), AudioFixture::sounds_dir);
    const AudioClip& clip = runtime.clips().get("explosion");
    ASSERT_FALSE(clip.silent);

    // Looping, so that the channel cannot run out during the checks.
    const AudioChannel channel = backend.play(clip, 0.5f, true);
    ASSERT_TRUE(channel.valid());
    EXPECT_TRUE(backend.is_playing(channel));
    backend.advance(0.25);

    // The backend is never told directly; the pause has to reach it through the global switch.
    Audio::set_paused(true);
    // Time handed over during the pause must be dropped, not saved up: the position resumes from
    // 0.25 and reaches 0.5.
    backend.advance(1.0);
    EXPECT_NEAR(backend.position(channel), 0.25, 1e-6) << "held by the global pause";
    EXPECT_TRUE(backend.is_playing(channel));
    Audio::set_paused(false);
    backend.advance(0.25);
    EXPECT_NEAR(backend.position(channel), 0.5, 1e-6);

    backend.stop(channel);
    EXPECT_FALSE(backend.is_playing(channel));
    // The refused name yields a silent clip, and playing that gives no valid channel.
    EXPECT_FALSE(backend.play(runtime.clips().get("../explosion"), 1.0f, false).valid());
}

}  // namespace
}  // namespace triform
