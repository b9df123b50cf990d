// pinfall-screens: the game's menu windows without the game. PINFALL_SCREENS names the
// windows to show, separated by commas (default: the title screens); clicks go to them as in
// the game, with a stand-in player, and the level commands they send are printed.
#include "engine/audio/sound_manager.h"
#include "engine/graphics/font.h"
#include "engine/graphics/render.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/plist_resource.h"
#include "engine/resources/repository.h"
#include "engine/resources/string_table.h"
#include "engine/service/game_service.h"
#include "game/app/language.h"
#include "game/app/player_solitaire.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_factory.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace TAM;

struct Preview : game::gScreenHost {
    std::unique_ptr<gDataFolders> folders;
    gStringTable table;
    gFontList fontList;
    std::unique_ptr<TC_SOUND_MANAGER> sounds;
    std::unique_ptr<gWindowManager> windows;
    std::vector<std::unique_ptr<game::gPlayer_Solitaire>> players;
    game::gPlayer_Solitaire* current = nullptr;

    const gStringTable* strings() const override { return &table; }
    gFontList* fonts() const override { return const_cast<gFontList*>(&fontList); }
    void playSound(const std::string& name) override { sounds->playSound("sounds", name); }
    game::gPlayer_Solitaire* currentPlayer() const override { return current; }
    bool playerExists(const std::u16string& name) const override {
        for (const auto& p : players) {
            if (p->name() == name) {
                return true;
            }
        }
        return false;
    }
    game::gPlayer_Solitaire* createPlayer(const std::u16string& name) override {
        if (name.empty() || playerExists(name)) {
            return nullptr;
        }
        players.push_back(std::make_unique<game::gPlayer_Solitaire>());
        players.back()->setName(name);
        return players.back().get();
    }
    void setCurrentPlayer(game::gPlayer_Solitaire* player) override {
        current = player;
        windows->refresh("title_top");
    }
    void savePlayers() override {}
    void saveSettings() override {}
    void showTitle() override {
        for (const char* name : {"window_background", "title", "title_top", "title_logo"}) {
            windows->show(name, false);
        }
    }
    void levelCommand(const std::string& name) override {
        std::printf("level command: %s\n", name.c_str());
    }
    void quit() override { TC_GAME::fGetGame()->running = false; }
};

Preview*& preview() {
    static Preview* instance = nullptr;
    return instance;
}

template <typename Load> void readXml(const std::string& name, Load load) {
    if (pugi::xml_document* document = g_repository->getXml(name)) {
        load(*document);
        g_repository->releaseData(name);
    }
}

int32_t onInit(int32_t) {
    TC_GAME* service = TC_GAME::fGetGame();
    service->updateCap = 60;
    service->renderCap = 60;
    if (g_repository == nullptr) {
        return -1;
    }
    auto* p = new Preview();
    preview() = p;
    p->folders = std::make_unique<gDataFolders>(*g_repository);
    p->folders->addGameFolders();
    p->folders->addListed();
    // The game's own choice of language: "lang" of game.plist, "auto" following the locale.
    std::string setting;
    if (gPlistResource settings = readPlistResource(*g_repository, kGameSettingsName)) {
        if (const gAnyMap* map = settings.value.as<gAnyMap>()) {
            auto lang = map->find("lang");
            if (lang != map->end() && lang->second.is<std::string>()) {
                setting = *lang->second.as<std::string>();
            }
        }
    }
    game::gLanguageChoice language =
        game::chooseLanguage(setting, game::gLocaleEnvironment::fromProcess());
    if (!language.warning.empty()) {
        std::fprintf(stderr, "pinfall-screens: %s\n", language.warning.c_str());
    }
    if (p->folders->add("data/" + language.language, true) != 1) {
        p->folders->add("data/en", true);
    }
    readXml("data/share/font fonts.xml",
            [&](pugi::xml_document& d) { p->fontList.loadFonts(d.document_element()); });
    readXml("strings.xml", [&](pugi::xml_document& d) { p->table.load(d); });
    p->sounds = std::make_unique<TC_SOUND_MANAGER>();
    readXml("data/share/main/other sound.xml",
            [&](pugi::xml_document& d) { p->sounds->loadSounds(d.document_element()); });
    p->sounds->openGroup("sounds");
    game::setScreenHost(p);
    p->windows = std::make_unique<gWindowManager>(&game::createWindow);
    if (!p->windows->loadWindowSet("data/share/main/other scenes.xml")) {
        std::fprintf(stderr, "pinfall-screens: the window set could not be read\n");
        return -1;
    }
    p->setCurrentPlayer(p->createPlayer(u"Player"));
    const char* wanted = std::getenv("PINFALL_SCREENS");
    if (wanted == nullptr || *wanted == '\0') {
        p->showTitle();
        return 1;
    }
    p->windows->show("window_background", true);
    std::stringstream names(wanted);
    for (std::string name; std::getline(names, name, ',');) {
        if (p->windows->show(name, false) == nullptr) {
            std::fprintf(stderr, "pinfall-screens: no window \"%s\"\n", name.c_str());
        }
    }
    return 1;
}

int32_t onUpdate(int32_t) {
    if (Preview* p = preview()) {
        p->windows->update();
    }
    return 1;
}

int32_t onRender(int32_t) {
    if (g_render != nullptr) {
        g_render->clearColor = 0xFF101820u;
    }
    if (Preview* p = preview()) {
        p->windows->render();
    }
    return 1;
}

int32_t onKeyDown(int32_t key) {
    if (Preview* p = preview()) {
        p->windows->keyDown(key);
    }
    return 1;
}

int32_t onKeyUp(int32_t key) {
    if (Preview* p = preview()) {
        p->windows->keyUp(key);
    }
    return 1;
}

int32_t onMouseMove(int32_t) {
    if (Preview* p = preview()) {
        p->windows->mouseMove();
    }
    return 1;
}

int32_t onShutdown(int32_t) {
    if (Preview* p = preview()) {
        game::setScreenHost(nullptr);
        p->windows.reset();
        p->fontList.clear();
        p->sounds->closeGroup("sounds");
        p->sounds.reset();
        if (p->folders) {
            p->folders->removeAll();
        }
        delete p;
        preview() = nullptr;
    }
    return TC_GAME::fGetGame()->release();
}

int32_t previewMain(int32_t) {
    TC_GAME* service = TC_GAME::fGetGame();
    setProgramSteps({onInit, onUpdate, onRender, onKeyDown, onKeyUp, onMouseMove, onShutdown});
    service->init("Pinfall Screens");
    service->run();
    return 100500;
}

const bool registered = TC_GAME::registerMain(previewMain);

} // namespace
