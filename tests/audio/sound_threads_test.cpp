// The main thread and the sound thread together, as in the game: while the service's sound
// thread streams, the main thread plays, stops, re-gains, creates and destroys sound objects.
// Built with ThreadSanitizer (the tsan preset) this shows the two threads share nothing unguarded.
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

class SoundThreadsTest : public ServiceAudioTest {
protected:
    static void SetUpTestSuite() {
        prepareProcess(
            [](const std::string& folder) { return waveConfig(folder + "/threads.wav"); });
    }
};

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A small deterministic generator for the order of operations.
struct Draw {
    uint32_t state = 12345;
    uint32_t next(uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    }
};

} // namespace

TEST_F(SoundThreadsTest, MainThreadChurnsSoundsWhileTheSoundThreadStreams) {
    ASSERT_EQ(service->init(""), 1);
    ASSERT_TRUE(g_soundDevice->isOpen());
    const std::string data = folder() + "/Resources/data/threads/";
    writeBytes(data + "a.ogg", encodeOgg(2, kRate / 3, tone(0.3f)));
    writeBytes(data + "b.ogg", encodeOgg(2, kRate * 4 / 3, tone(0.3f, 330.0f)));
    writeBytes(data + "c.ogg", encodeOgg(1, kRate / 2, tone(0.3f, 550.0f)));
    ASSERT_EQ(g_repository->addFolder("data/threads"), 1);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<sound>
        <group name="sounds">
          <s name="a" path="data/threads a.ogg" streamed="1"/>
          <s name="c" path="data/threads c.ogg" streamed="0"/>
        </group>
        <group name="music">
          <t name="1" path="data/threads b.ogg"/><t name="2" path="data/threads a.ogg"/>
        </group>
      </sound>)"));
    TC_SOUND_MANAGER manager;
    manager.loadSounds(doc.child("sound"));
    manager.openGroup("sounds");
    manager.openGroup("music");
    manager.playGroup("music", 0.2f);

    // Sound objects of the main thread's own, besides the catalogue's.
    std::vector<uint8_t> streamed = encodeOgg(2, kRate, tone(0.2f, 220.0f));
    std::vector<TC_SOUND*> own;
    Draw draw;
    // A fixed amount of churn, however fast the machine: every frame also sleeps a little, so
    // the sound thread makes many passes meanwhile. The time limit only stops a hung loop.
    constexpr int kFrames = 300;
    int frames = 0;
    EXPECT_TRUE(runLoop(
        [&] {
            ++frames;
            manager.update();
            switch (draw.next(8)) {
            case 0:
                manager.playSound("sounds", draw.next(2) == 0 ? "a" : "c");
                break;
            case 1:
                manager.setGroupVolume("music", float(draw.next(101)));
                break;
            case 2:
                if (own.size() < 6) {
                    own.push_back(g_soundDevice->createSound(streamed.data(), streamed.size(), 2,
                                                             draw.next(2) == 0));
                    own.back()->play();
                }
                break;
            case 3:
                if (!own.empty()) {
                    TC_SOUND* sound = own[draw.next(uint32_t(own.size()))];
                    draw.next(2) == 0 ? sound->stop() : sound->play();
                }
                break;
            case 4:
                if (!own.empty()) {
                    size_t which = draw.next(uint32_t(own.size()));
                    EXPECT_EQ(g_soundDevice->destroySound(own[which]), 1);
                    own.erase(own.begin() + long(which));
                }
                break;
            case 5:
                if (draw.next(20) == 0) {
                    // Every sound of a group destroyed and made anew while others stream.
                    manager.closeGroup("sounds");
                    g_repository->purge();
                    manager.openGroup("sounds");
                }
                break;
            default:
                for (TC_SOUND* sound : own) {
                    sound->setGain(0.5f);
                    (void)sound->markedPlaying();
                }
                break;
            }
            return frames < kFrames;
        },
        100.0));
    EXPECT_EQ(frames, kFrames);
    for (TC_SOUND* sound : own) {
        EXPECT_EQ(g_soundDevice->destroySound(sound), 1);
    }
    manager.closeGroup("sounds");
    manager.closeGroup("music");
    g_repository->purge();
    EXPECT_EQ(g_soundDevice->soundCount(), 0u);
    EXPECT_EQ(TC_SOUND::sourceCount(), 0);
    service->release();
}
