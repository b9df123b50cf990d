// The real service over the baked Resources on the headless platform, the way the level tool
// and the gameplay integration tests run: no display, no sound device, a stepped clock, and the
// data folders added by the game's start-up routine. Runs with DISPLAY unset.
#include "engine/audio/sound_device.h"
#include "engine/graphics/render.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/plist_resource.h"
#include "engine/resources/repository.h"
#include "engine/service/headless_service.h"
#include "engine/service/timer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace TAM;

namespace {

std::unique_ptr<gDataFolders> g_folders;
int g_frames = 0;

int32_t gameLikeInit(int32_t) {
    TC_GAME* service = TC_GAME::fGetGame();
    service->updateCap = 60;
    service->renderCap = 60;
    g_folders = std::make_unique<gDataFolders>(*g_repository);
    int32_t added = g_folders->addGameFolders();
    g_folders->addListed();
    return added;
}
int32_t countFrame(int32_t) {
    ++g_frames;
    return 1;
}
int32_t shutdown(int32_t) {
    g_folders->removeAll();
    g_folders.reset();
    return TC_GAME::fGetGame()->release();
}

} // namespace

TEST(HeadlessDataTest, TheGamesDataLoadsWithoutDisplayOrSoundDevice) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display == nullptr || *display == '\0') << "this test shows a run without one";
    const char* build = std::getenv("PINFALL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    serviceCallbacks().clearAll();
    serviceCallbacks().onInit.set(gameLikeInit);
    serviceCallbacks().onRender.set(countFrame);
    serviceCallbacks().onShutdown.set(shutdown);
    {
        gHeadlessService::Options options;
        options.startFolder = std::string(build) + "/bin";
        gHeadlessService headless(options);
        ASSERT_EQ(headless.init("headless"), 1) << g_folders->error();
        EXPECT_FALSE(g_soundDevice->isOpen());
        EXPECT_TRUE(headless.platform().boxes.empty());

        gPlistResource settings = readPlistResource(*g_repository, kGameSettingsName);
        ASSERT_TRUE(settings) << settings.error;
        EXPECT_FALSE(g_folders->password().empty());
        // An archived picture and an archived catalogue, as the game reads them.
        TS_TEXTURE* marks = g_repository->getTexture("data/share/image/gui page_marks.png");
        ASSERT_NE(marks, nullptr);
        EXPECT_NE(marks, g_render->defaultTexture());
        EXPECT_GT(marks->width, 0);
        pugi::xml_document* sounds = g_repository->getXml("data/share/main/other sound.xml");
        ASSERT_NE(sounds, nullptr);
        g_repository->releaseData("data/share/main/other sound.xml");
        g_repository->releaseTexture(marks);

        for (int i = 0; i < 120; ++i) {
            ASSERT_TRUE(headless.frame(17));
        }
        EXPECT_GE(g_frames, 60);
    }
    EXPECT_EQ(g_folders, nullptr); // the shutdown callback ran
    serviceCallbacks().clearAll();
}
