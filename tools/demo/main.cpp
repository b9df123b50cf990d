// tamsel-demo: the engine's showcase. Its main, init, frame, input, shutdown and quit
// callbacks; it reads the game's data folders through the same routine as the game.
#include "engine/core/any.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/repository.h"
#include "engine/service/game_service.h"
#include "engine/service/input.h"
#include "tools/common/program_window.h"
#include "tools/demo/demo_app.h"
#include "tools/demo/showcase_window.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace demo {

namespace {

using namespace TAM;

// Null until onInit creates the app and again after onShutdown deletes it, which is why the
// callbacks test it before use. It returns a reference to the pointer so that those two can assign
// through it.
DemoApp*& current() {
    static DemoApp* instance = nullptr;
    return instance;
}

// The game's data folders, and the showcase's own; removed in reverse at shutdown.
std::unique_ptr<gDataFolders>& folders() {
    static std::unique_ptr<gDataFolders> added;
    return added;
}

void addFolders() {
    folders() = std::make_unique<gDataFolders>(*g_repository);
    gDataFolders& data = *folders();
    // A failure here is printed but does not stop the start: the listed folders and the showcase's
    // own are still added.
    if (data.addGameFolders() != 1) {
        std::fprintf(stderr, "tamsel-demo: %s\n", data.error().c_str());
    }
    data.addListed();
    data.add("data/demo", false);
}

// The document is borrowed from the repository and handed back under the same name once the fonts
// are read. A missing list leaves demo.fonts without these fonts and reports nothing.
void loadFonts(DemoApp& demo) {
    const std::string name = "data/share/font fonts.xml";
    if (pugi::xml_document* list = g_repository->getXml(name)) {
        demo.fonts.loadFonts(list->document_element());
        g_repository->releaseData(name);
    }
}

void loadSounds(DemoApp& demo) {
    demo.sounds = std::make_unique<TC_SOUND_MANAGER>();
    const std::string name = "data/share/main/other sound.xml";
    if (pugi::xml_document* catalogue = g_repository->getXml(name)) {
        demo.sounds->loadSounds(catalogue->document_element());
        g_repository->releaseData(name);
    }
    demo.sounds->openGroup("sounds");
    demo.sounds->openGroup("music");
}

// Returns 1 on success and -1 on failure. The app is stored in current() before anything is loaded
// into it, so after a failed window load onShutdown still finds it and can free what was built.
int32_t onInit(int32_t) {
    if (g_repository == nullptr) {
        return -1;
    }
    addFolders();
    current() = new DemoApp();
    DemoApp& demo = *current();
    loadFonts(demo);
    loadSounds(demo);
    demo.sparkles.load();
    demo.windows = std::make_unique<gWindowManager>(makeWindow);
    if (!demo.windows->loadWindowSet("data/demo windows.xml") || !demo.windows->find("main")) {
        std::fprintf(stderr, "tamsel-demo: the showcase window could not be read\n");
        return -1;
    }
    demo.windows->show("main", true);
    demo.sounds->setGroupVolume("music", 70.0f);
    demo.sounds->playGroup("music", 1.0f);
    return 1;
}

int32_t onUpdate(int32_t) {
    DemoApp* demo = current();
    if (demo == nullptr) {
        return 1;
    }
    demo->windows->update();
    demo->sounds->update();
    demo->sparkles.update();
    return 1;
}

int32_t onRender(int32_t) {
    if (DemoApp* demo = current()) {
        demo->windows->render();
        demo->sparkles.render();
    }
    return 1;
}

int32_t onKeyDown(int32_t key) {
    DemoApp* demo = current();
    if (demo == nullptr) {
        return 1;
    }
    demo->windows->keyDown(key);
    // Mouse buttons arrive as key codes, so a click passes through here after the windows have had
    // it. The burst needs g_input for the pointer position.
    if (key == VK_LBUTTON && demo->sparklesOn && g_input != nullptr) {
        demo->sparkles.burst(static_cast<float>(g_input->mouse().x),
                             static_cast<float>(g_input->mouse().y));
    }
    return 1;
}

int32_t onKeyUp(int32_t key) {
    if (DemoApp* demo = current()) {
        demo->windows->keyUp(key);
        if (key == VK_ESCAPE) {
            closeTopOrAskToQuit();
        }
    }
    return 1;
}

int32_t onMouseMove(int32_t) {
    if (DemoApp* demo = current()) {
        demo->windows->mouseMove();
    }
    return 1;
}

// The windows go first, while the sounds, fonts and sparkles that they can reach through app()
// still exist. The pointer is cleared after the delete, so a later callback finds null and does
// nothing.
int32_t onShutdown(int32_t) {
    if (DemoApp* demo = current()) {
        demo->windows.reset();
        demo->sparkles.unload();
        demo->fonts.clear();
        if (demo->sounds) {
            demo->sounds->closeGroup("music");
            demo->sounds->closeGroup("sounds");
            demo->sounds.reset();
        }
        delete demo;
        current() = nullptr;
    }
    // The folders were built on *g_repository, so they are removed only while it exists. Their
    // holder is dropped either way.
    if (g_repository != nullptr && folders()) {
        folders()->removeAll();
    }
    folders().reset();
    return TC_GAME::fGetGame()->release();
}

int32_t demoMain(int32_t) {
    tools::runProgramWindow(
        "Tamsel Showcase", tools::kProgramBackdrop,
        {onInit, onUpdate, onRender, onKeyDown, onKeyUp, onMouseMove, onShutdown});
    return 100500;
}

// Initialising this constant makes the registration run during static initialisation, with no
// explicit call in this code.
const bool registered = TAM::TC_GAME::registerMain(demoMain);

} // namespace

DemoApp* app() {
    return current();
}

// An empty name plays "btnclick". Without an app or its sound manager the call does nothing.
void playEffect(const std::string& name) {
    if (DemoApp* demo = current(); demo != nullptr && demo->sounds) {
        demo->sounds->playSound("sounds", name.empty() ? "btnclick" : name);
    }
}

} // namespace demo
