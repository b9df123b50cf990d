// Sound objects and the sound manager on OpenAL Soft's loopback device: real mixing, rendered on
// demand one 10 ms pass at a time, so what was heard and when is exact.
#include "engine/audio/sound.h"
#include "engine/audio/sound_manager.h"
#include "engine/service/timer.h"
#include "tests/audio/audio_support.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>

using namespace TAM;
using namespace audio_support;

namespace {

// Sounds are built from encoded tones, started, and stepped forward by rig->pass, after which the
// tests measure the loud stretches in rig->output and query OpenAL for the state of the source.
// Time moves only through passes and through the global g_frameDelta, which the fixture sets to
// match one pass and the manager tests overwrite before manager->update(). ManagerTest builds on
// the same rig: a catalogue names the sounds, a FakeLibrary makes them on the rig's device, and
// the manager starts and re-gains them by group. TC_SOUND::sourceCount() belongs to the class and
// not to one rig, so the exact counts rely on earlier tests having given their sources back.
class LoopbackTest : public ::testing::Test {
protected:
    // The loopback device needs no driver; naming none keeps the machine's sound system (and
    // any personal OpenAL settings that change the mix) out of the test.
    static void SetUpTestSuite() {
        // ManagerTest inherits this function, so it runs once for each of the two suites. The
        // static keeps both on one folder, and the second run writes the same configuration again.
        static const std::string folder = makeTempFolder();
        configureOpenAl(folder, "[general]\ndrivers=none-at-all\nhrtf=false\n");
    }
    void SetUp() override {
        rig = std::make_unique<LoopbackRig>();
        ASSERT_TRUE(rig->open()) << "OpenAL Soft offers no loopback device";
        // One pass mixes 441 frames at 44100 Hz, which is 0.01 s. The frame time must agree with
        // it, so that the sounds' updates and the mixed output advance together.
        g_frameDelta = 0.01f;
    }
    void TearDown() override {
        // The rig goes first, while kept_ still holds the encoded bytes its sounds were created
        // over.
        rig.reset();
        g_frameDelta = 0.0f;
    }
    // Over a copy of the bytes that lives as long as the device's sounds.
    TC_SOUND* make(const std::vector<uint8_t>& bytes, bool whole) {
        // A list leaves its elements in place as it grows, so this reference and the pointers
        // given to earlier sounds stay valid.
        const std::vector<uint8_t>& kept = kept_.emplace_back(bytes);
        TC_SOUND* sound = rig->device.createSound(kept.data(), kept.size(), 2, whole);
        EXPECT_NE(sound, nullptr);
        return sound;
    }
    // Passes until the sound has ended by itself; false if it still plays after `seconds`.
    bool playsOut(TC_SOUND* sound, double seconds) {
        // The limit is in rendered time, not wall time: 5.0 seconds become 500 passes of 10 ms,
        // however fast the machine mixes them.
        return rig->passUntil([&] { return !sound->markedPlaying(); }, int(seconds * 100));
    }
    std::vector<Span> spans() const { return loudSpans(rig->output, 2); }

    std::list<std::vector<uint8_t>> kept_; // destroyed after the rig
    std::unique_ptr<LoopbackRig> rig;
};

float sourceGain(TC_SOUND* sound) {
    // A gain is not negative, so if the query fails and leaves the variable untouched, -1 cannot
    // pass for a real value.
    float gain = -1.0f;
    alGetSourcef(sound->source(), AL_GAIN, &gain);
    return gain;
}

} // namespace

TEST_F(LoopbackTest, EachModePlaysTheWholeSoundOnceAndStopsByItself) {
    struct Case {
        const char* what;
        bool whole;
        int frames;
    } cases[] = {
        {"whole mode", true, kRate / 2},
        {"chunk mode over several chunks", false, kRate * 3 / 2},
        {"chunk mode shorter than one chunk", false, kRate / 8},
    };
    // The lengths are 22050, 66150 and 5512 frames, so about 0.5, 1.5 and 0.125 s should be heard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is mixed between this and start(), so frame 0 of the output is the moment of the
        // start.
        rig->output.clear();
        std::vector<uint8_t> ogg = encodeOgg(2, c.frames, tone(0.5f));
        TC_SOUND* sound = make(ogg, c.whole);
        sound->start();
        EXPECT_TRUE(sound->markedPlaying());
        EXPECT_EQ(TC_SOUND::sourceCount(), 1);
        ASSERT_TRUE(playsOut(sound, 5.0));
        // Another 0.3 s is mixed so that a repeat or a late remainder would show up as a second
        // stretch. Because one quiet block ends a stretch, a single span also means there was no
        // gap of a whole block between chunks.
        rig->pass(30);
        std::vector<Span> heard = spans();
        ASSERT_EQ(heard.size(), 1u);
        // Heard from its first pass to its end, give or take a pass at each side.
        EXPECT_LE(heard[0].start, 2 * kPassFrames);
        EXPECT_NEAR(heard[0].seconds(), double(c.frames) / kRate, 0.025);
        EXPECT_EQ(sound->source(), 0u);
        EXPECT_EQ(TC_SOUND::sourceCount(), 0);
        EXPECT_FALSE(sound->isPlaying());
        rig->device.destroySound(sound);
    }
}

TEST_F(LoopbackTest, AStoppedSoundPlaysAgainFromItsStart) {
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole mode" : "chunk mode");
        rig->output.clear();
        std::vector<uint8_t> ogg = encodeOgg(2, kRate / 4, tone(0.5f));
        TC_SOUND* sound = make(ogg, whole);
        sound->start();
        ASSERT_TRUE(playsOut(sound, 2.0));
        // The quiet passes keep the two plays apart; without a quiet block between them they would
        // merge into one span.
        rig->pass(10);
        sound->start();
        ASSERT_TRUE(playsOut(sound, 2.0));
        rig->pass(10);
        std::vector<Span> heard = spans();
        ASSERT_EQ(heard.size(), 2u);
        // Spans are counted in whole blocks of 10 ms, so two equal plays may differ by one block
        // depending on where they start within it.
        EXPECT_NEAR(heard[1].seconds(), heard[0].seconds(), 0.015);
        rig->device.destroySound(sound);
    }
}

TEST_F(LoopbackTest, PlayOnAPlayingSoundRestartsItFromTheFirstSample) {
    const int frames = kRate;
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole mode" : "chunk mode");
        rig->output.clear();
        // Quiet at its start, loud towards its end: the level tells where in the sound we are.
        std::vector<uint8_t> ogg = encodeOgg(2, frames, ramp(0.15f, 0.9f, frames));
        TC_SOUND* sound = make(ogg, whole);
        sound->play();
        // After 60 passes the ramp stands at about 0.15 + 0.75 * 0.6 = 0.6. Shortly after a
        // restart it is back below 0.2, well under half of that.
        rig->pass(60);
        ASSERT_TRUE(sound->isPlaying());
        int restartAt = rig->frames();
        float before = peak(rig->output, 2, restartAt - kPassFrames, restartAt);
        sound->play();
        // The restart takes no second source; the old play has to be gone, not mixed under the new
        // one.
        EXPECT_EQ(TC_SOUND::sourceCount(), 1);
        rig->pass(5);
        // The first two passes after the restart are left out of the measurement, which covers 20
        // to 50 ms after it.
        float after =
            peak(rig->output, 2, restartAt + 2 * kPassFrames, restartAt + 5 * kPassFrames);
        EXPECT_GT(before, 0.25f);
        EXPECT_LT(after, before * 0.5f);
        ASSERT_TRUE(playsOut(sound, 3.0));
        // The restarted sound plays to its end: 0.6 s before the restart and 1 s after it.
        double heard = 0;
        // The spans are added up because the restart may leave a quiet block that splits the sound
        // in two. Even the ramp's start at 0.15 lies above the loudness threshold of 0.05, so the
        // whole ramp counts.
        for (const Span& span : spans()) {
            heard += span.seconds();
        }
        EXPECT_NEAR(heard, 1.6, 0.05);
        rig->device.destroySound(sound);
    }
}

TEST_F(LoopbackTest, SixteenSourcesAtMostAndTheNextStartAfterAStopIsHeard) {
    // Sixteen tones of amplitude 0.05 add up to at most about 0.8. Each lasts 1 s and just one
    // pass runs in this test, so no source comes free by a sound running out.
    std::vector<uint8_t> ogg = encodeOgg(2, kRate, tone(0.05f));
    std::vector<TC_SOUND*> sounds;
    for (int i = 0; i < 17; ++i) {
        sounds.push_back(make(ogg, true));
        sounds.back()->start();
    }
    EXPECT_EQ(TC_SOUND::sourceCount(), 16);
    // The seventeenth sound finds no source left. Its start still marks it as playing, which is
    // why markedPlaying() and isPlaying() differ here until the next update.
    TC_SOUND* extra = sounds.back();
    EXPECT_TRUE(extra->markedPlaying());
    EXPECT_EQ(extra->source(), 0u);
    EXPECT_FALSE(extra->isPlaying());
    // It has nothing to hear, so its first pass ends it: it does not stay marked playing.
    rig->pass();
    EXPECT_FALSE(extra->markedPlaying());
    EXPECT_TRUE(sounds[0]->isPlaying());

    // The count goes from 16 to 15 with the stop, back to 16 when the extra sound takes the free
    // source, and to 15 again when a playing sound is destroyed.
    sounds[3]->stop();
    EXPECT_EQ(TC_SOUND::sourceCount(), 15);
    extra->play();
    EXPECT_NE(extra->source(), 0u);
    EXPECT_TRUE(extra->isPlaying());
    EXPECT_EQ(TC_SOUND::sourceCount(), 16);
    // A sound destroyed while it plays gives its source back.
    rig->device.destroySound(sounds[0]);
    EXPECT_EQ(TC_SOUND::sourceCount(), 15);
}

TEST_F(LoopbackTest, AStreamWithAHolePlaysToItsEnd) {
    const int frames = 2 * kRate;
    std::vector<uint8_t> ogg = encodeOgg(2, frames, tone(0.5f), kRate, true);
    damageMiddlePage(ogg);
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole mode" : "chunk mode");
        rig->output.clear();
        TC_SOUND* sound = make(ogg, whole);
        sound->start();
        ASSERT_TRUE(playsOut(sound, 4.0));
        double heard = 0;
        for (const Span& span : spans()) {
            heard += span.seconds();
        }
        // The damaged page may cost a little sound or split the span, so the total is compared,
        // with 0.1 s of room. A decoder that took the hole for the end would leave only about half
        // of the 2 s.
        EXPECT_NEAR(heard, 2.0, 0.1);
        rig->device.destroySound(sound);
    }
}

TEST_F(LoopbackTest, WholeModeMonoUploadsOnlyTheDecodedBytes) {
    std::vector<uint8_t> ogg = encodeOgg(1, 22050, tone(0.5f));
    TC_SOUND* sound = make(ogg, true);
    // The chunk size is 88200 bytes, but half a second of 16-bit mono decodes to 44100. Uploading
    // the full chunk would play another half second of bytes that were not decoded.
    EXPECT_EQ(sound->chunkSize(), 22050 * 4);
    sound->start();
    ALint buffer = 0, size = 0, channels = 0;
    alGetSourcei(sound->source(), AL_BUFFER, &buffer);
    alGetBufferi(ALuint(buffer), AL_SIZE, &size);
    alGetBufferi(ALuint(buffer), AL_CHANNELS, &channels);
    EXPECT_EQ(size, 22050 * 2);
    EXPECT_EQ(channels, 1);
    rig->pass(10);
    EXPECT_FALSE(spans().empty());
}

TEST_F(LoopbackTest, TheListenerIsPlacedWhenTheDeviceOpens) {
    // OpenAL returns the orientation as six values, the "at" vector followed by the "up" vector,
    // so index 2 is the z of "at" and index 5 the z of "up".
    float position[3], orientation[6];
    alGetListenerfv(AL_POSITION, position);
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_FLOAT_EQ(position[0], 1.0f);
    EXPECT_FLOAT_EQ(position[2], 1.0f);
    EXPECT_FLOAT_EQ(orientation[2], 2.0f);
    EXPECT_FLOAT_EQ(orientation[5], 0.0f);
    EXPECT_FLOAT_EQ(rig->device.listenerOrientation[0], 1.0f);
    EXPECT_TRUE(rig->device.isOpen());
}

// ---- the sound manager over sounds of the loopback device ------------------------------------

namespace {

// The tracks stand out of name order on purpose of the rotation test, "missing" names a file the
// library lacks, and "quiet" has no entries. The tests expect the "s" entries marked streamed="1"
// in whole mode and the "t" entries in chunk mode.
const char* kCatalogue = R"(<sound>
    <group name="sounds">
      <s name="btnclick" path="click.ogg" streamed="1"/>
      <s name="card_match" path="match.ogg" streamed="1"/>
      <s name="missing" path="nowhere.ogg" streamed="1"/>
    </group>
    <group name="music">
      <t name="c" path="c.ogg"/><t name="a" path="a.ogg"/><t name="b" path="b.ogg"/>
    </group>
    <group name="quiet"/>
  </sound>)";

class ManagerTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        library = std::make_unique<FakeLibrary>(rig->device);
        // The files must be in place before the groups open, since opening a group is what asks
        // the library for its sounds.
        library->files["click.ogg"] = encodeOgg(2, kRate / 5, tone(0.3f));
        library->files["match.ogg"] = encodeOgg(2, kRate / 5, tone(0.3f, 660.0f));
        for (const char* track : {"a.ogg", "b.ogg", "c.ogg"}) {
            library->files[track] = encodeOgg(2, kRate / 2, tone(0.3f));
        }
        manager = std::make_unique<TC_SOUND_MANAGER>(library.get());
        ASSERT_TRUE(doc.load_string(kCatalogue));
        manager->loadSounds(doc.child("sound"));
        manager->openGroup("sounds");
        manager->openGroup("music");
    }
    TC_SOUND* sound(const std::string& group, const std::string& name) {
        // The pointer is looked up afresh on each call because closing a group clears it. An entry
        // without a sound gives null, while an unknown name makes at() throw.
        return manager->group(group)->sounds.at(name)->sound;
    }

    pugi::xml_document doc;
    // Declared before the manager, which holds a pointer to it, so that it is destroyed after the
    // manager.
    std::unique_ptr<FakeLibrary> library;
    std::unique_ptr<TC_SOUND_MANAGER> manager;
};

} // namespace

TEST_F(ManagerTest, OpeningGetsEachSoundOnceAndClosingGivesEachBackOnce) {
    // Three sounds and three tracks make six requests; the one for "missing" counts although it
    // yields nothing.
    EXPECT_EQ(library->gets, 6);
    EXPECT_NE(sound("sounds", "btnclick"), nullptr);
    EXPECT_EQ(sound("sounds", "missing"), nullptr);
    EXPECT_TRUE(sound("sounds", "btnclick")->wholeMode());
    EXPECT_FALSE(sound("music", "a")->wholeMode());
    manager->openGroup("sounds"); // only the entry without a sound asks again
    EXPECT_EQ(library->gets, 7);
    TC_SOUND* click = sound("sounds", "btnclick");
    manager->closeGroup("sounds");
    manager->closeGroup("sounds");
    // Two sounds go back, as "missing" had none to return, and the second close adds no release.
    EXPECT_EQ(library->releases, 2);
    EXPECT_EQ(library->uses[click], 0);
    EXPECT_EQ(sound("sounds", "btnclick"), nullptr);
    EXPECT_EQ(manager->playSound("sounds", "btnclick"), -1);
}

TEST_F(ManagerTest, GroupVolumeInPercentBecomesTheGainOfPlayingSources) {
    EXPECT_EQ(manager->playSound("sounds", "btnclick"), 1);
    TC_SOUND* click = sound("sounds", "btnclick");
    EXPECT_FLOAT_EQ(sourceGain(click), 1.0f); // no volume set yet
    struct Case {
        float percent;
        // The 0.8 case shows that a value below 1 is still a percentage and not a ready-made gain.
        // At 0 the playing source is muted but kept, or sourceGain would not read 0.
        float gain;
    } cases[] = {{50.0f, 0.5f}, {0.8f, 0.008f}, {100.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(manager->setGroupVolume("sounds", c.percent), 1);
        EXPECT_FLOAT_EQ(manager->group("sounds")->volume, c.gain);
        EXPECT_FLOAT_EQ(sourceGain(click), c.gain) << c.percent;
    }
    // A sound started later gets the group's gain when it starts.
    manager->setGroupVolume("sounds", 30);
    EXPECT_EQ(manager->playSound("sounds", "card_match"), 1);
    EXPECT_FLOAT_EQ(sourceGain(sound("sounds", "card_match")), 0.3f);
}

TEST_F(ManagerTest, PlaySoundRestartsTheOneObjectAndIsSilentAtVolumeZero) {
    TC_SOUND* click = sound("sounds", "btnclick");
    EXPECT_EQ(manager->playSound("sounds", "btnclick"), 1);
    rig->pass(5);
    EXPECT_EQ(manager->playSound("sounds", "btnclick"), 1);
    EXPECT_EQ(TC_SOUND::sourceCount(), 1); // never two at once
    ASSERT_TRUE(playsOut(click, 2.0));
    double heard = 0;
    for (const Span& span : spans()) {
        heard += span.seconds();
    }
    // The first play is cut off after 5 passes, 0.05 s, and the restarted one runs its full 0.2 s.
    EXPECT_NEAR(heard, 0.05 + 0.2, 0.03);

    rig->output.clear();
    manager->setGroupVolume("sounds", 0);
    EXPECT_EQ(manager->playSound("sounds", "btnclick"), 1);
    // At volume 0 the call still answers 1 for a known sound but starts nothing; -1 is kept for an
    // entry without a sound.
    EXPECT_FALSE(click->markedPlaying());
    rig->pass(30);
    EXPECT_TRUE(spans().empty());
    EXPECT_EQ(manager->playSound("sounds", "missing"), -1);
}

TEST_F(ManagerTest, MusicRotatesThroughTheTracksInNameOrderOnTheStep) {
    EXPECT_EQ(manager->playGroup("quiet", 2.5f), -1);
    EXPECT_EQ(manager->playGroup("music", 2.5f), 1);
    EXPECT_TRUE(manager->group("music")->active);
    std::string order;
    std::string last;
    // Frames of 100 ms for 12 s; the sound thread passes every 10 ms in between.
    for (int frame = 0; frame < 120; ++frame) {
        // The manager's update sees a frame of 0.1 s, while the ten passes that follow need 0.01 s
        // each. Leaving either value in place would run the rotation or the sounds at the wrong
        // speed.
        g_frameDelta = 0.1f;
        manager->update();
        g_frameDelta = 0.01f;
        rig->pass(10);
        for (const char* name : {"a", "b", "c"}) {
            // A track spans several frames, so a name is added only when it differs from the last
            // one noted.
            if (sound("music", name)->markedPlaying() && last != name) {
                order += name;
                last = name;
            }
        }
    }
    // The starts fall at about 0, 2.5, 5, 7.5 and 10 s, five tracks within the 12 s.
    EXPECT_EQ(order, "abcab");
    // Each 0.5 s track is followed by the next at the next 2.5 s step.
    std::vector<Span> heard = spans();
    ASSERT_GE(heard.size(), 4u);
    // A step is noticed at a frame's update, so it may come one 0.1 s frame late, plus a pass for
    // the block measurement.
    EXPECT_NEAR(double(heard[1].start - heard[0].start) / kRate, 2.5, 0.11);
    EXPECT_NEAR(heard[0].seconds(), 0.5, 0.03);
}

TEST_F(ManagerTest, RotationMovesOnAtVolumeZeroAndPassesOverTracksWithoutSound) {
    library->files.erase("b.ogg");
    // The group has to be closed first: opening it again asks only for entries that hold no sound,
    // and "b" would keep the one it has.
    manager->closeGroup("music");
    manager->openGroup("music");
    ASSERT_EQ(sound("music", "b"), nullptr);
    manager->setGroupVolume("music", 0);
    EXPECT_EQ(manager->playGroup("music", 2.5f), 1);
    EXPECT_FALSE(sound("music", "a")->markedPlaying());
    std::string positions;
    for (int step = 0; step < 4; ++step) {
        g_frameDelta = 2.5f;
        manager->update();
        positions += manager->group("music")->current->first;
    }
    // Starting from "a", each 2.5 s update moves one place. "b" takes its own turn even without a
    // sound, and the silent group claims no source.
    EXPECT_EQ(positions, "bcab");
    EXPECT_EQ(TC_SOUND::sourceCount(), 0);
    // Back at a volume above 0, the next step starts the next track.
    manager->setGroupVolume("music", 80);
    manager->update();
    EXPECT_EQ(manager->group("music")->current->first, "c");
    EXPECT_TRUE(sound("music", "c")->markedPlaying());
    EXPECT_FLOAT_EQ(sourceGain(sound("music", "c")), 0.8f);
}
