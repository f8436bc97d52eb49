/*
 * Checks when a source sounds, for how long and at which position, by stepping the fixture's
 * engine and reading the source and the null backend. The times lean on the clip lengths noted
 * below: waits are chosen to fall clearly on one side of 0.35 s or 1.0 s. Two views are compared
 * throughout: is_playing is the source's own answer, while the backend's count is of channels
 * sounding now, and the two differ during a global pause.
 */
#include <cmath>

#include "audio_fixture.h"
#include "platform/core/type_builder.h"

namespace triform {
namespace {

using AudioSourceTest = AudioFixture;

// coin.wav lasts 0.35 s, explosion.wav 1.0 s (scripts/make_sounds.py).

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndNotBefore) {
    AudioSource& awake = source("pickup", "coin");
    AudioSource& later = source("door", "coin");
    // Disabled before start, so playOnAwake has to wait for the first enabling.
    later.set_enabled(false);
    start();
    EXPECT_TRUE(awake.is_playing());
    EXPECT_FALSE(later.is_playing());

    later.set_enabled(true);
    EXPECT_TRUE(later.is_playing());
    later.set_enabled(false);
    EXPECT_FALSE(later.is_playing()) << "disabling stops it";
    // Only the first source is left, which shows that disabling one does not touch the other.
    EXPECT_EQ(backend().playing_count(), 1);
}

// The checks sit on both sides of the 0.35 s clip: at 0.3 s it still plays, at 0.4 s it has ended.
// The looping source has wrapped by then to about 0.05 s, hence a time below the clip's length.
TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLengthAndLoopingOneGoesOn) {
    AudioSource& once = source("once", "coin");
    AudioSource& looping = source("hum", "coin", true);
    start();
    step_seconds(0.3);
    EXPECT_TRUE(once.is_playing());
    step_seconds(0.1);
    EXPECT_FALSE(once.is_playing());
    EXPECT_TRUE(looping.is_playing());
    EXPECT_LT(looping.time(), 0.35);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    // Looping, so that the main clip is still there when the one-shots have run out.
    AudioSource& gun = source("gun", "explosion", true);
    start();
    gun.play_one_shot("coin", 0.5f);
    gun.play_one_shot("coin");
    // The clip and two overlapping one-shots each take a channel: 1 + 2 = 3.
    EXPECT_EQ(backend().playing_count(), 3);
    step_seconds(0.4);
    EXPECT_EQ(backend().playing_count(), 1) << "the one-shots are over";
    EXPECT_TRUE(gun.is_playing());
    gun.play_one_shot("coin");
    gun.stop();
    EXPECT_EQ(backend().playing_count(), 0) << "stop ends the one-shots too";
}

// One long and one short sound are held together. The pause of 2 s is longer than either clip, so
// time leaking through would end the short one and move the long one off 0.25 s.
TEST_F(AudioSourceTest, GlobalPauseHoldsPositionsAndResumeContinues) {
    AudioSource& music = source("music", "explosion", true);
    AudioSource& shot = source("shot", "coin");
    start();
    step_seconds(0.25);
    ASSERT_NEAR(music.time(), 0.25, 1e-3);

    Audio::set_paused(true);
    EXPECT_TRUE(Audio::paused());
    step_seconds(2.0);
    EXPECT_NEAR(music.time(), 0.25, 1e-3) << "position does not advance while paused";
    EXPECT_TRUE(shot.is_playing()) << "longer than its clip, but held";

    Audio::set_paused(false);
    step_seconds(0.25);
    EXPECT_NEAR(music.time(), 0.5, 1e-3);
    EXPECT_FALSE(shot.is_playing()) << "0.25 + 0.25 s is past coin's 0.35 s";
}

TEST_F(AudioSourceTest, SoundsStartedWhilePausedStartOnResume) {
    // playOnAwake is off, so nothing starts before the pause and both sounds come from the calls
    // made during it.
    AudioSource& late = source("late", "coin", false, false);
    start();
    Audio::set_paused(true);
    late.play();
    late.play_one_shot("coin");
    // Nothing sounds yet, although the source already reports that it is playing.
    EXPECT_EQ(backend().playing_count(), 0);
    EXPECT_TRUE(late.is_playing()) << "waiting for the pause to lift";
    // Longer than the 0.35 s clip: had the wait counted, both sounds would be over by the resume.
    step_seconds(1.0);

    Audio::set_paused(false);
    EXPECT_EQ(backend().playing_count(), 2);
    step_seconds(0.2);
    EXPECT_NEAR(late.time(), 0.2, 1e-3) << "from the start, after the resume";
}

// The two pauses are kept apart. A source paused by its own call reports not playing, unlike one
// held by the global pause, and lifting the global pause must not wake it.
TEST_F(AudioSourceTest, OwnPauseOutlastsTheGlobalPause) {
    AudioSource& music = source("music", "explosion", true);
    start();
    step_seconds(0.1);
    music.pause();
    EXPECT_FALSE(music.is_playing());
    Audio::set_paused(true);
    Audio::set_paused(false);
    step_seconds(0.5);
    EXPECT_FALSE(music.is_playing());
    // Still 0.1 s after half a second of frames; the 0.1 s after unpause then brings it to 0.2 s.
    EXPECT_NEAR(music.time(), 0.1, 1e-3);

    music.unpause();
    step_seconds(0.1);
    EXPECT_TRUE(music.is_playing());
    EXPECT_NEAR(music.time(), 0.2, 1e-3);
}

TEST_F(AudioSourceTest, SoundRunsOnUnscaledTime) {
    AudioSource& music = source("music", "explosion", true);
    start();
    // Scaled time stands still from here, so the 0.5 s reached below can only come from real frame
    // time.
    engine().set_time_scale(0.0f);
    step_seconds(0.5);
    EXPECT_NEAR(music.time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
    AudioSource& music = source("music", "explosion", true);
    start();
    music.play_one_shot("coin");
    ASSERT_EQ(backend().playing_count(), 2);
    scene().destroy(music.object());
    // One frame for the destruction to take effect before the channels are counted.
    step_seconds(1.0 / 60);
    EXPECT_EQ(backend().playing_count(), 0);
}

// Sets the volume by the setter and by the registered field, and both must end in 0 to 1. NaN is
// listed because an ordinary clamp passes it through, every comparison with it being false; here
// it must become 0.
TEST_F(AudioSourceTest, VolumeIsClampedFromCodeAndFromFields) {
    AudioSource& s = source("s", "coin");
    const TypeInfo* type = TypeRegistry::instance().find(typeid(AudioSource));
    ASSERT_NE(type, nullptr);
    // The field's writer needs a RefContext, though a number never asks it for anything.
    struct NoRefs : RefContext {
        bool resolve(const nlohmann::json&, ObjectRef&, std::string&) const override {
            return false;
        }
        bool template_exists(std::string_view) const override { return false; }
    } refs;
    const std::pair<float, float> cases[] = {
        {-1.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {7.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& [given, kept] : cases) {
        s.set_volume(given);
        EXPECT_FLOAT_EQ(s.volume(), kept) << given;
    }
    std::string error;
    ASSERT_TRUE(type->find_field("volume")->write(&s, 3.5, refs, error)) << error;
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    EXPECT_EQ(type->find_field("volume")->read(&s), 1.0f);
}

TEST_F(AudioSourceTest, UnsafeOrUnknownClipsAreSilentErrors) {
    // Holds a path and not a plain name, so the error expected is a refusal and not a failed
    // search.
    AudioSource& sneaky = source("sneaky", "../../etc/passwd");
    AudioSource& missing = source("missing", "trumpet");
    start();
    EXPECT_FALSE(sneaky.is_playing());
    EXPECT_FALSE(missing.is_playing());
    EXPECT_EQ(backend().playing_count(), 0);
    EXPECT_EQ(errors_containing("'../../etc/passwd': refused"), 1);
    EXPECT_EQ(errors_containing("trumpet"), 1);
    missing.play();
    missing.play();
    // The count runs over the whole test, so 1 means that the two extra plays added no line.
    EXPECT_EQ(errors_containing("trumpet"), 1) << "logged once, not on every play";
}

// Both messages start with the object's name and the component type. The clip is filled in before
// the second attempt, so that being disabled is the only reason left.
TEST_F(AudioSourceTest, PlayWithoutClipOrWhileDisabledIsAnError) {
    AudioSource& empty = source("empty", "", false, false);
    start();
    empty.play();
    EXPECT_EQ(errors_containing("empty (AudioSource): play: no clip set"), 1);
    empty.clip = "coin";
    empty.set_enabled(false);
    empty.play();
    EXPECT_EQ(errors_containing("empty (AudioSource): cannot play while disabled"), 1);
    EXPECT_EQ(backend().playing_count(), 0);
}

}  // namespace
}  // namespace triform
