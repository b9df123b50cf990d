// OpenAL Soft given no usable driver: the service warns once and goes on, and every sound call
// answers as usual without a sound.
#include "engine/audio/sound.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_manager.h"
#include "engine/service/timer.h"
#include "tests/audio/audio_support.h"
#include "tests/audio/service_audio.h"

#include <gtest/gtest.h>

using namespace TAM;
using namespace audio_support;

namespace {

// The service is started on a configuration that leaves OpenAL Soft without a device, and the
// tests check that its calls keep their usual answers. The first test goes through the whole life
// of the service: init, a short frame loop, a second attempt to open the device, and release. The
// second drives sounds and a manager directly, with g_frameDelta set by hand because no frame loop
// runs. Sounds and groups use g_soundDevice, so they must be done with before service->release(),
// which clears it.
class NoDeviceTest : public ServiceAudioTest {
protected:
    static void SetUpTestSuite() {
        prepareProcess([](const std::string&) { return "[general]\ndrivers=none-at-all\n"; });
    }
};

} // namespace

TEST_F(NoDeviceTest, TheServiceWarnsOnceAndGoesOn) {
    EXPECT_EQ(service->init(""), 1);
    ASSERT_EQ(platform().boxes.size(), 1u);
    EXPECT_EQ(platform().boxes[0].caption, "Warning");
    EXPECT_EQ(platform().boxes[0].text,
              "No sound device has been detected. The game will continue without audio.");
    ASSERT_NE(g_soundDevice, nullptr);
    EXPECT_FALSE(g_soundDevice->isOpen());
    EXPECT_EQ(g_soundDevice->open(), -1);
    int frames = 0;
    // The loop ends by itself at the twentieth frame; a false answer would mean that the 5 s ran
    // out first.
    EXPECT_TRUE(runLoop([&] { return ++frames < 20; }, 5.0));
    service->release();
    EXPECT_EQ(g_soundDevice, nullptr);
}

TEST_F(NoDeviceTest, SoundCallsAnswerAsUsualAndNothingPlays) {
    ASSERT_EQ(service->init(""), 1);
    g_frameDelta = 0.01f;
    std::vector<uint8_t> ogg = encodeOgg(2, kRate / 4, tone(0.4f));
    for (bool whole : {true, false}) {
        TC_SOUND* sound = g_soundDevice->createSound(ogg.data(), ogg.size(), 2, whole);
        // A sound object is still made without a device, so callers need no null check for this
        // case; it merely has no context.
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->hasContext());
        sound->start();
        // Without a context a start does not even mark the sound. Otherwise a rotation waiting for
        // the track to end could be held up.
        EXPECT_FALSE(sound->markedPlaying());
        sound->play();
        sound->setGain(0.5f);
        sound->update();
        g_soundDevice->updateSounds();
        EXPECT_FALSE(sound->isPlaying());
        sound->stop();
        EXPECT_EQ(sound->source(), 0u);
        EXPECT_EQ(g_soundDevice->destroySound(sound), 1);
        // The device no longer knows the pointer after the first call, so a repeated destroy is
        // answered with -1.
        EXPECT_EQ(g_soundDevice->destroySound(sound), -1);
    }
    EXPECT_EQ(TC_SOUND::sourceCount(), 0);

    FakeLibrary library(*g_soundDevice);
    library.files["a.ogg"] = ogg;
    library.files["b.ogg"] = ogg;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<sound>
        <group name="sounds"><s name="click" path="a.ogg" streamed="1"/></group>
        <group name="music"><t name="a" path="a.ogg"/><t name="b" path="b.ogg"/></group>
      </sound>)"));
    TC_SOUND_MANAGER manager(&library);
    manager.loadSounds(doc.child("sound"));
    manager.openGroup("sounds");
    manager.openGroup("music");
    // The answer tells whether the catalogue has the sound, not whether it was heard: 1 for
    // "click", -1 for an unknown name.
    EXPECT_EQ(manager.playSound("sounds", "click"), 1);
    EXPECT_EQ(manager.playSound("sounds", "nothing"), -1);
    EXPECT_EQ(manager.setGroupVolume("music", 50), 1);
    EXPECT_EQ(manager.playGroup("music", 2.5f), 1);
    // The rotation moves on: a sound that never starts is never marked playing.
    g_frameDelta = 2.5f;
    manager.update();
    EXPECT_EQ(manager.group("music")->current->first, "b");
    manager.closeGroup("sounds");
    manager.closeGroup("music");
    // One sound and two tracks were taken from the library, and each goes back once.
    EXPECT_EQ(library.releases, 3);
    g_frameDelta = 0.0f;
    service->release();
}
