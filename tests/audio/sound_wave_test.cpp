// The service with OpenAL Soft's wave backend: the device the service opens at start-up really
// plays, the sound thread streams, and what was played is read back from the written file.
#include "engine/audio/sound.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_manager.h"
#include "engine/resources/repository.h"
#include "tests/audio/audio_support.h"
#include "tests/audio/service_audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace TAM;
using namespace audio_support;

namespace {

class WaveOutputTest : public ServiceAudioTest {
protected:
    static void SetUpTestSuite() {
        prepareProcess([](const std::string& folder) { return waveConfig(wavePath(folder)); });
    }
    static std::string wavePath(const std::string& folder) { return folder + "/played.wav"; }

    void SetUp() override {
        ServiceAudioTest::SetUp();
        ASSERT_EQ(service->init(""), 1);
        ASSERT_NE(g_soundDevice, nullptr);
        ASSERT_TRUE(g_soundDevice->isOpen());
    }
    // Ends the service, which closes the device and so completes the file, and reads it.
    std::vector<Span> played() {
        service->release();
        Wave wave = readWave(wavePath(folder()));
        EXPECT_TRUE(wave.ok);
        EXPECT_EQ(wave.rate, kRate);
        return wave.ok ? loudSpans(wave.samples, wave.channels) : std::vector<Span>{};
    }
    TC_SOUND* make(const std::vector<uint8_t>& bytes, bool whole) {
        return g_soundDevice->createSound(bytes.data(), bytes.size(), 2, whole);
    }
    // Waits for the sound to end by itself, then for a little silence.
    bool playsOut(TC_SOUND* sound, double seconds) {
        double endedAt = -1;
        return runLoop(
            [&] {
                if (endedAt < 0 && !sound->markedPlaying()) {
                    endedAt = loopSeconds();
                }
                return endedAt < 0 || loopSeconds() < endedAt + 0.15;
            },
            seconds);
    }
};

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

TEST_F(WaveOutputTest, TheCataloguesWholeAndStreamedSoundsReachTheDevice) {
    EXPECT_TRUE(platform().boxes.empty());
    writeBytes(folder() + "/Resources/data/snd/click.ogg", encodeOgg(2, kRate / 2, tone(0.4f)));
    writeBytes(folder() + "/Resources/data/snd/song.ogg",
               encodeOgg(2, kRate * 3 / 2, tone(0.4f, 330.0f)));
    ASSERT_EQ(g_repository->addFolder("data/snd"), 1);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<sound>
        <group name="sounds"><s name="click" path="data/snd click.ogg" streamed="1"/></group>
        <group name="music"><t name="song" path="data/snd song.ogg" streamed="0"/></group>
      </sound>)"));
    TC_SOUND_MANAGER manager;
    manager.loadSounds(doc.child("sound"));
    manager.openGroup("sounds");
    manager.openGroup("music");
    TC_SOUND* click = manager.group("sounds")->sounds.at("click")->sound;
    TC_SOUND* song = manager.group("music")->sounds.at("song")->sound;
    ASSERT_NE(click, nullptr);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(g_soundDevice->soundCount(), 2u);

    EXPECT_EQ(manager.playSound("sounds", "click"), 1);
    ASSERT_TRUE(playsOut(click, 5.0));
    EXPECT_EQ(manager.playGroup("music", 100.0f), 1);
    ASSERT_TRUE(playsOut(song, 8.0));
    EXPECT_EQ(TC_SOUND::sourceCount(), 0);

    // The last use released and purged: the device destroys the sound, the bytes are freed.
    manager.closeGroup("sounds");
    manager.closeGroup("music");
    g_repository->purge();
    EXPECT_EQ(g_soundDevice->soundCount(), 0u);
    TS_RESOURCE* record = g_repository->find("data/snd click.ogg");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->loaded);
    EXPECT_TRUE(record->bytes.empty());

    // Exact lengths are the loopback tests' business: the wave backend plays in real time, and
    // a machine busy enough to starve the sound thread may add or drop a little.
    std::vector<Span> heard = played();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].seconds(), 0.5, 0.1);
    EXPECT_NEAR(heard[1].seconds(), 1.5, 0.1);
}

TEST_F(WaveOutputTest, AStreamedTrackShorterThanOneChunkPlaysOnceAndStops) {
    std::vector<uint8_t> ogg = encodeOgg(2, kRate / 6, tone(0.4f));
    TC_SOUND* sound = make(ogg, false);
    ASSERT_NE(sound, nullptr);
    sound->play();
    ASSERT_TRUE(playsOut(sound, 5.0));
    // Nothing more, however long the sound thread goes on.
    ASSERT_FALSE(runLoop([] { return true; }, 0.4));
    EXPECT_FALSE(sound->markedPlaying());
    EXPECT_EQ(sound->source(), 0u);
    std::vector<Span> heard = played();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].seconds(), 1.0 / 6, 0.05);
}

TEST_F(WaveOutputTest, PlayOnAPlayingStreamRestartsIt) {
    const int frames = kRate;
    std::vector<uint8_t> ogg = encodeOgg(2, frames, ramp(0.15f, 0.9f, frames));
    TC_SOUND* sound = make(ogg, false);
    ASSERT_NE(sound, nullptr);
    sound->play();
    double restartedAt = -1;
    ASSERT_TRUE(runLoop(
        [&] {
            if (restartedAt < 0 && loopSeconds() >= 0.6) {
                EXPECT_TRUE(sound->isPlaying());
                sound->play();
                restartedAt = loopSeconds();
            }
            return restartedAt < 0 || sound->markedPlaying();
        },
        6.0));
    std::vector<Span> heard = played();
    ASSERT_GE(heard.size(), 1u);
    // The restarted stream waits for one pass of the sound thread to be filled again: at most a
    // short break.
    ASSERT_LE(heard.size(), 2u);
    const Span& first = heard.front();
    const Span& last = heard.back();
    EXPECT_LT(double(last.start - first.end) / kRate, 0.05);
    // The first 0.6 s or so, then the whole second from its start.
    double length = double(last.end - first.start) / kRate;
    EXPECT_GT(length, 1.0 + 0.5);
    EXPECT_LT(length, 1.0 + restartedAt + 0.1);
    // It ends loud, as the sound does: the level at the end is the level of its last samples.
    Wave wave = readWave(wavePath(folder()));
    EXPECT_GT(peak(wave.samples, 2, last.end - 2 * kPassFrames, last.end), 0.3f);
}
