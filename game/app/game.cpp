#include "game/app/game.h"

#include "engine/audio/sound_manager.h"
#include "engine/graphics/font.h"
#include "engine/graphics/render.h"
#include "engine/graphics/sprite.h"
#include "engine/gui/transform_auto.h"
#include "engine/platform/platform.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/plist_resource.h"
#include "engine/resources/repository.h"
#include "engine/resources/string_table.h"
#include "engine/service/app_window.h"
#include "engine/service/game_service.h"
#include "engine/service/input.h"
#include "engine/service/loader.h"
#include "engine/service/timer.h"
#include "game/app/command_line.h"
#include "game/app/data_files.h"
#include "game/app/display_settings.h"
#include "game/progression/language.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_list.h"
#include "game/progression/player_solitaire.h"
#include "game/progression/save_files.h"
#include "game/app/trace.h"
#include "game/progression/trophies.h"
#include "game/gameplay/board.h"
#include "game/gameplay/clock.h"
#include "game/gameplay/context.h"
#include "game/gameplay/game_settings.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/hud/hud.h"
#include "game/gameplay/signals.h"
#include "game/screens/finish_panel.h"
#include "game/screens/window_factory.h"
#include "game/screens/window_level.h"
#include "game/screens/window_level_score.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

namespace game {

namespace {

gGameSingletons g_singletons;
gPlayer_Solitaire* g_currentPlayer = nullptr;
std::atomic<int32_t> g_applicationState{0};

constexpr const char* kEditionsFile = "data/share/main/other editions.plist";
constexpr const char* kEarsFile = "data/share/main/other ears.xml";
constexpr const char* kCursorFile = "data/share/main/other gCursor.xml";
constexpr const char* kCardFacesFile = "data/share/main/other cards_faces.xml";

void defaultDataFileFailure(const std::string& resourceName) {
    TAM::platform::current().messageBox(
        "Error file corrupted",
        "Some files are corrupted, please reinstall the game.\n    -" + resourceName);
    std::fflush(nullptr);
    // The loading thread may be the caller: end the process without running destructors
    // under the other thread's feet. Nothing has been saved yet, so nothing is lost.
    std::_Exit(-1);
}

gGame::DataFileFailure g_dataFileFailure = &defaultDataFileFailure;

// A missing file found by the loading thread is reported by the main thread, which owns the
// window the box belongs to.
std::mutex g_failureLock;
std::string g_failedFile;
std::thread::id g_mainThread;

const TAM::gAnyMap* mapOf(const TAM::gAny& value) {
    return value.as<TAM::gAnyMap>();
}

std::string stringOf(const TAM::gAny& dictionary, const std::string& key) {
    const TAM::gAnyMap* map = mapOf(dictionary);
    if (map == nullptr) {
        return {};
    }
    auto found = map->find(key);
    if (found == map->end()) {
        return {};
    }
    const std::string* text = found->second.as<std::string>();
    return text != nullptr ? *text : std::string();
}

bool boolOf(const TAM::gAny& dictionary, const std::string& key) {
    const TAM::gAnyMap* map = mapOf(dictionary);
    if (map == nullptr) {
        return false;
    }
    auto found = map->find(key);
    if (found == map->end()) {
        return false;
    }
    if (const bool* flag = found->second.as<bool>()) {
        return *flag;
    }
    if (const int32_t* number = found->second.as<int32_t>()) {
        return *number != 0;
    }
    return false;
}

template <void (gOptionsListener::*Handler)()> void optionTrampoline(void* self) {
    (static_cast<gOptionsListener*>(self)->*Handler)();
}

} // namespace

// ---- option events --------------------------------------------------------------------------

gOptionsListener::gOptionsListener() {
    listen(OPTION_EVENT_SOUND_VOLUME, this, &optionTrampoline<&gOptionsListener::onSoundVolume>);
    listen(OPTION_EVENT_MUSIC_VOLUME, this, &optionTrampoline<&gOptionsListener::onMusicVolume>);
    listen(OPTION_EVENT_FULLSCREEN, this, &optionTrampoline<&gOptionsListener::onFullscreen>);
    listen(OPTION_EVENT_GAME_CURSOR, this, &optionTrampoline<&gOptionsListener::onGameCursor>);
    listen(OPTION_EVENT_BACK, this, &optionTrampoline<&gOptionsListener::onBackChanged>);
    listen(OPTION_EVENT_FACES, this, &optionTrampoline<&gOptionsListener::onFacesChanged>);
}

// ---- singletons -----------------------------------------------------------------------------

bool createSingletons(gGameWiring wiring) {
    if (g_singletons.game) {
        return false;
    }
    if (!wiring.windowFactory) {
        wiring.windowFactory = &createWindow;
    }
    g_singletons.catalogue = std::make_unique<gLevelCatalogue>();
    g_singletons.sounds = std::make_unique<TAM::TC_SOUND_MANAGER>();
    g_singletons.hub = std::make_unique<TAM::gEventHub>();
    g_singletons.trophies = std::make_unique<gTrophyManager>();
    g_singletons.strings = std::make_unique<TAM::gStringTable>();
    g_singletons.players = std::make_unique<gPlayerList>();
    g_singletons.windows = std::make_unique<TAM::gWindowManager>(wiring.windowFactory);
    g_singletons.fonts = std::make_unique<TAM::gFontList>();
    g_singletons.game = std::make_unique<gGame>(std::move(wiring));
    g_singletons.tutorial = std::make_unique<TC_TUTORIAL>(*g_singletons.hub);
    g_singletons.game->setTutorial(g_singletons.tutorial.get());
    g_singletons.hub->addListener(g_singletons.game.get());
    setScreenHost(g_singletons.game.get());
    setPlayScreenHost(g_singletons.game.get());
    g_currentPlayer = nullptr;
    g_applicationState = 0;
    g_mainThread = std::this_thread::get_id();
    return true;
}

void destroySingletons() {
    if (gGame* game = g_singletons.game.get()) {
        game->releaseBorders();
    }
    if (g_singletons.sounds) {
        g_singletons.sounds->closeGroup("music");
        g_singletons.sounds->closeGroup("sounds");
    }
    g_currentPlayer = nullptr;
    setScreenHost(nullptr);
    setPlayScreenHost(nullptr);
    g_singletons.sounds.reset();
    g_singletons.trophies.reset();
    g_singletons.strings.reset();
    g_singletons.players.reset();
    // The windows go before the game object: a window may still reach the game while it dies.
    g_singletons.windows.reset();
    g_singletons.fonts.reset();
    g_singletons.game.reset();
    g_singletons.catalogue.reset();
    g_singletons.hub.reset();
    g_singletons.tutorial.reset();
    g_applicationState = 0;
}

gLevelCatalogue* levelCatalogue() {
    return g_singletons.catalogue.get();
}
TAM::TC_SOUND_MANAGER* soundManager() {
    return g_singletons.sounds.get();
}
TAM::gEventHub* eventHub() {
    return g_singletons.hub.get();
}
gTrophyManager* trophyManager() {
    return g_singletons.trophies.get();
}
TAM::gStringTable* stringTable() {
    return g_singletons.strings.get();
}
gPlayerList* playerList() {
    return g_singletons.players.get();
}
TAM::gWindowManager* windowRegistry() {
    return g_singletons.windows.get();
}
TAM::gFontList* fontList() {
    return g_singletons.fonts.get();
}
gGame* theGame() {
    return g_singletons.game.get();
}
TC_TUTORIAL* gameTutorial() {
    return g_singletons.tutorial.get();
}
gPlayer_Solitaire* currentPlayer() {
    return g_currentPlayer;
}
int32_t applicationState() {
    return g_applicationState.load();
}
void setApplicationState(int32_t state) {
    g_applicationState = state;
}

std::u16string localText(const std::string& key) {
    if (TAM::gStringTable* strings = stringTable()) {
        return strings->wideText(key);
    }
    return TAM::utf8ToUtf16(key);
}

gDisplayDecision decideDisplay(int32_t desktopWidth, int32_t desktopHeight, bool fullscreen) {
    gDisplayDecision decision;
    decision.fullscreen =
        fullscreen || desktopWidth < gGame::kLogicalWidth || desktopHeight < gGame::kLogicalHeight;
    if (desktopWidth > 0 && desktopHeight > 0) {
        float w = static_cast<float>(desktopWidth);
        float h = static_cast<float>(desktopHeight);
        // Compared as the picture's own scale factors: a taller shape scales by its width.
        if (h / static_cast<float>(gGame::kLogicalHeight) >
            w * (1.0f / static_cast<float>(gGame::kLogicalWidth))) {
            decision.bars.topBottom = true;
        } else {
            decision.bars.leftRight = true;
        }
    }
    return decision;
}

// ---- the game object ------------------------------------------------------------------------

struct gGame::Borders {
    TAM::G_SPRITE tile;
    TAM::G_SPRITE line;
    TAM::TS_TRANSFORM3 place;
    bool loaded = false;
};

gGame::gGame(gGameWiring wiring)
    : wiring_(std::move(wiring)), defaultPlayer_(std::make_unique<gPlayer_Solitaire>()),
      ownClock_(std::make_unique<sgRealClock>()), clock_(ownClock_.get()) {
    if (gTrace::enabled()) {
        trace_ = std::make_unique<gTrace>();
    }
}

gGame::~gGame() {
    stopListening();
    if (observed_ != nullptr && playerList() != nullptr && playerList()->find(observed_->name())) {
        observed_->counters().setObserver(nullptr, nullptr);
    }
    gameplay_.reset();
}

void gGame::setDataFileFailure(DataFileFailure failure) {
    g_dataFileFailure = failure != nullptr ? failure : &defaultDataFileFailure;
}

void gGame::reportDataFileFailure(const std::string& resourceName) {
    if (std::this_thread::get_id() != g_mainThread) {
        std::lock_guard<std::mutex> hold(g_failureLock);
        if (g_failedFile.empty()) {
            g_failedFile = resourceName.empty() ? std::string("?") : resourceName;
        }
        return;
    }
    g_dataFileFailure(resourceName);
}

void gGame::reportPendingDataFileFailure() {
    std::string name;
    {
        std::lock_guard<std::mutex> hold(g_failureLock);
        name = std::exchange(g_failedFile, {});
    }
    if (!name.empty()) {
        g_dataFileFailure(name);
    }
}

bool gGame::openChecked(const std::string& name, pugi::xml_document& document) {
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    pugi::xml_document* loaded = repository != nullptr ? repository->getXml(name) : nullptr;
    if (loaded == nullptr) {
        reportDataFileFailure(name);
        return false;
    }
    document.reset(*loaded);
    repository->releaseData(name);
    return true;
}

TAM::gWindowManager& gGame::windows() {
    return *windowRegistry();
}
gLevelCatalogue& gGame::catalogue() {
    return *levelCatalogue();
}
const gLevelCatalogue& gGame::catalogue() const {
    return *levelCatalogue();
}
TAM::gFontList* gGame::fonts() const {
    return fontList();
}
gTrophyManager* gGame::trophies() const {
    return trophyManager();
}
const TAM::gStringTable* gGame::strings() const {
    return stringTable();
}
TAM::TC_SOUND_MANAGER* gGame::sounds() const {
    return soundManager();
}
TAM::gEventHub* gGame::hub() const {
    return eventHub();
}
gPlayer_Solitaire* gGame::player() const {
    return g_currentPlayer;
}

gPlayer_Solitaire* gGame::currentPlayer() const {
    return g_currentPlayer;
}

void gGame::raiseOptionEvent(int32_t id) {
    if (TAM::gEventHub* events = eventHub()) {
        events->raise(id);
    }
}

bool gGame::fullscreenSetting() const {
    return settingBool("fullscreen");
}

void gGame::setFullscreenSetting(bool value) {
    if (value != settingBool("fullscreen")) {
        keptFullscreen_.reset(); // the player's own choice is what is saved from now on
    }
    setSettingBool("fullscreen", value);
}

int32_t gGame::desktopWidth() const {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    return service != nullptr ? service->desktopWidth : 0;
}

int32_t gGame::desktopHeight() const {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    return service != nullptr ? service->desktopHeight : 0;
}

bool gGame::playerExists(const std::u16string& name) const {
    return playerList() != nullptr && playerList()->find(name) != nullptr;
}

std::vector<std::u16string> gGame::playerNames() const {
    return playerList() != nullptr ? playerList()->names() : std::vector<std::u16string>{};
}

gPlayer_Solitaire* gGame::findPlayer(const std::u16string& name) const {
    return playerList() != nullptr ? playerList()->find(name) : nullptr;
}

bool gGame::removePlayer(const std::u16string& name) {
    gPlayerList* players = playerList();
    gPlayer_Solitaire* doomed = players != nullptr ? players->find(name) : nullptr;
    if (doomed == nullptr) {
        return false;
    }
    // Nothing may keep the profile once it is freed: the counter observer, the tutorial and
    // the current pointer all let go of it first.
    if (observed_ == doomed) {
        observed_->counters().setObserver(nullptr, nullptr);
        observed_ = nullptr;
    }
    if (g_currentPlayer == doomed) {
        doomed->releaseFacesImage();
        g_currentPlayer = nullptr;
        if (TC_TUTORIAL* tutorial = gameTutorial()) {
            tutorial->setPlayer(nullptr);
        }
    }
    if (!players->remove(name)) {
        return false;
    }
    windows().refresh("title_top");
    return true;
}

std::u16string gGame::takeTitleNotice() {
    gPlayerList* players = playerList();
    if (players == nullptr || players->pendingNoticeKey().empty()) {
        return {};
    }
    std::u16string notice = localText(players->pendingNoticeKey());
    notice += u"\n" + TAM::utf8ToUtf16(players->pendingNoticeFile());
    players->clearPendingNotice();
    return notice;
}

bool gGame::settingBool(const std::string& key) const {
    return boolOf(settings_, key);
}

void gGame::setSettingBool(const std::string& key, bool value) {
    if (!settings_.is<TAM::gAnyMap>()) {
        settings_ = TAM::gAnyMap();
    }
    (*settings_.as<TAM::gAnyMap>())[key] = TAM::gAny(value);
}

// ---- start-up -------------------------------------------------------------------------------

bool gGame::gameInit(const std::string& settingsFileName) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    service->stretch = true;
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    settings_ = TAM::gAnyMap();
    if (repository != nullptr && repository->find(settingsFileName) != nullptr) {
        TAM::gPlistResource read = TAM::readPlistResource(*repository, settingsFileName);
        if (read && read.value.is<TAM::gAnyMap>()) {
            settings_ = read.value;
        } else {
            std::cerr << "pinfall: " << read.error << "\n";
        }
    }
    const gCommandLine& asked = startArguments();
    gLanguageChoice language =
        chooseLanguage(asked.language.empty() ? stringOf(settings_, "lang") : asked.language,
                       gLocaleEnvironment::fromProcess());
    if (!language.warning.empty()) {
        std::cerr << "pinfall: " << language.warning << "\n";
    }
    language_ = language.language;

    TAM::gAny editions;
    if (repository != nullptr) {
        TAM::gPlistResource read = TAM::readPlistResource(*repository, kEditionsFile);
        if (read) {
            editions = read.value;
        }
    }
    std::string editionName = stringOf(settings_, "edition");
    edition_ = selectEdition(editions, editionName);
    if (!edition_.is<TAM::gAnyMap>()) {
        TAM::platform::current().messageBox("Error",
                                            "EDITION with name \"" + editionName + "\" not found");
        return false;
    }
    saveFolder_ = saveFolderFor(TAM::platform::current().userDataFolder(), edition_);

    service->width = kLogicalWidth;
    service->height = kLogicalHeight;
    if (!readBorders()) {
        return false;
    }

    // Of the saved settings only the window mode comes back: the rest belongs to the shipped
    // file (a saved language or edition must not outlive an update of the game).
    TAM::gAny saved;
    if (loadSavedSettings(saveFolder_, saved)) {
        const TAM::gAnyMap* map = mapOf(saved);
        if (map != nullptr && map->count("fullscreen") != 0) {
            setSettingBool("fullscreen", boolOf(saved, "fullscreen"));
        }
        if (TAM::g_appWindow != nullptr) {
            restoreWindowPlace(saved, *TAM::g_appWindow);
        }
    }
    if (asked.fullscreen) {
        keptFullscreen_ = settingBool("fullscreen");
        setSettingBool("fullscreen", *asked.fullscreen);
    }
    if (TAM::g_appWindow != nullptr && repository != nullptr) {
        TAM::g_appWindow->loadIcon(repository->fileSystem().resourcesFolder() + kWindowIconFile);
    }
    applyDisplayMode();

    pugi::xml_document faces;
    if (!openChecked(kCardFacesFile, faces)) {
        return false;
    }
    cardLook_.readFaces(faces.document_element());
    return true;
}

bool gGame::readBorders() {
    pugi::xml_document document;
    if (!openChecked(kEarsFile, document)) {
        return false;
    }
    borders_ = std::make_unique<Borders>();
    pugi::xml_node root = document.document_element();
    borders_->tile.readXml(root.child("ear_tile"));
    borders_->line.readXml(root.child("ear_line"));
    borders_->tile.state = (borders_->tile.state & ~TAM::RS_WRAP_MASK) | (3u << TAM::RS_WRAP_SHIFT);
    borders_->line.state = (borders_->line.state & ~TAM::RS_WRAP_MASK) | (2u << TAM::RS_WRAP_SHIFT);
    borders_->tile.load();
    borders_->line.load();
    borders_->loaded = true;
    return true;
}

void gGame::releaseBorders() {
    if (borders_ && borders_->loaded) {
        borders_->tile.unload();
        borders_->line.unload();
        borders_->loaded = false;
    }
    borders_.reset();
}

void gGame::applyDisplayMode() {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    gDisplayDecision decision =
        decideDisplay(service->desktopWidth, service->desktopHeight, settingBool("fullscreen"));
    if (decision.fullscreen != settingBool("fullscreen")) {
        setSettingBool("fullscreen", decision.fullscreen);
    }
    service->setMode(kLogicalWidth, kLogicalHeight, decision.fullscreen, true);
    if (service->desktopWidth > 0 && service->desktopHeight > 0) {
        bars_ = decision.bars;
    }
}

bool gGame::addLanguageData(const std::string& resourceListName) {
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    if (repository == nullptr || repository->find(resourceListName) == nullptr) {
        return false;
    }
    for (const std::string& folder : languageFolders_) {
        repository->removeFolder(folder);
    }
    languageFolders_.clear();
    pugi::xml_document list;
    pugi::xml_document* loaded = repository->getXml(resourceListName);
    if (loaded == nullptr) {
        return false;
    }
    list.reset(*loaded);
    repository->releaseData(resourceListName);
    std::string password = dataFolders_ != nullptr ? dataFolders_->password() : std::string();
    for (pugi::xml_node location : list.document_element().children()) {
        std::string folder = location.attribute("value").as_string();
        if (!folder.empty() && repository->addFolder(folder, password) == 1) {
            languageFolders_.push_back(folder);
        }
    }
    auto present = [repository](const std::string& folder) {
        return repository->fileSystem().exists(repository->fileSystem().resourcesFolder() +
                                               folder) == 2;
    };
    std::string language = "data/" + (language_.empty() ? std::string("en") : language_);
    if (!present(language) && language != "data/en") {
        std::cerr << "pinfall: the texts of \"" << language_ << "\" are missing; using English\n";
        language = "data/en";
        language_ = "en";
    }
    if (!present(language)) {
        return false;
    }
    if (repository->addFolder(language, password) == 1) {
        languageFolders_.push_back(language);
    }
    return true;
}

// ---- loading (worker thread) ----------------------------------------------------------------

int32_t gGame::loadingTask(TAM::TC_LOADER& loader) {
    loader.setProgress(10);
    if (!load()) {
        std::cerr << "pinfall: the game data could not be loaded\n";
        return -112;
    }
    if (!preloadWindows()) {
        std::cerr << "pinfall: the menu windows could not be prepared\n";
        return -112;
    }
    startScene();
    windows().refreshAll();
    showTitle();
    loader.setProgress(100);
    return 1;
}

bool gGame::load() {
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    if (repository == nullptr) {
        return false;
    }
    playerList()->load(saveFolder_);

    pugi::xml_document document;
    if (!openChecked(kFontsFile, document)) {
        return false;
    }
    if (fontList()->loadFonts(document.child("fonts")) <= 0 && fontList()->size() == 0) {
        std::cerr << "pinfall: no font in " << kFontsFile << "\n";
        return false;
    }
    if (!openChecked(kStringsFile, document)) {
        return false;
    }
    stringTable()->load(document);

    if (!openChecked(kSoundFile, document)) {
        return false;
    }
    soundManager()->loadSounds(document.child("sound"));
    soundManager()->openGroup("music");
    soundManager()->openGroup("sounds");

    if (!openChecked(kShopFile, document)) {
        return false;
    }
    shop_.load(document.document_element());

    std::string missing;
    std::string password = dataFolders_ != nullptr ? dataFolders_->password() : std::string();
    if (!catalogue().loadPacks(*repository, password, &missing)) {
        reportDataFileFailure(missing);
        return false;
    }

    if (!openChecked(stringOf(edition_, "trophies"), document)) {
        return false;
    }
    if (!trophies()->load(document.document_element())) {
        return false;
    }
    if (!openChecked(stringOf(edition_, "player"), document)) {
        return false;
    }
    defaultPlayer_->readXml(document.document_element());

    if (playerList()->size() != 0) {
        setCurrentPlayer(playerList()->current());
    } else if (boolOf(edition_, "default_player")) {
        setCurrentPlayer(createPlayer(u"player"));
    } else {
        setCurrentPlayer(nullptr);
    }

    // The tutorial's labels are translated as it loads; its skip question is a menu window.
    std::string tutorialFile = stringOf(edition_, "tutorial");
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->setStrings(stringTable());
        tutorial->setWindows(&windows());
        if (!tutorialFile.empty() && repository->find(tutorialFile) != nullptr) {
            if (!openChecked(tutorialFile, document)) {
                return false;
            }
            tutorial->load(document.document_element());
        }
    }

    cursor_ = std::make_unique<TAM::G_SPRITE>();
    if (!openChecked(kCursorFile, document)) {
        return false;
    }
    pugi::xml_node cursorNode = document.document_element().child("cursor");
    cursor_->readXml(cursorNode ? cursorNode : document.document_element());

    if (!windows().loadWindowSet(stringOf(edition_, "scenes"))) {
        std::cerr << "pinfall: no window set " << stringOf(edition_, "scenes") << "\n";
        return false;
    }
    for (TAM::G_WINDOW* window : windows().registered()) {
        window->setSoundPlayer(&gGame::clickSound);
        // Windows that follow the tutorial (the mode screen) hear its steps.
        auto* follower = dynamic_cast<TI_TUTORIAL_LISTENER*>(window);
        auto* listener = dynamic_cast<TAM::gListener*>(window);
        if (follower != nullptr && listener != nullptr) {
            listenForTutorial(*listener, follower);
            hub()->addListener(listener);
        }
    }
    createScene();
    soundManager()->playGroup("music", 2.5f);
    return true;
}

void gGame::createScene() {
    pugi::xml_document settingsDocument;
    gameSettings_ = std::make_unique<sgGameSettings>();
    if (TAM::g_repository != nullptr && TAM::g_repository->find(kGameSettingsResource) != nullptr &&
        openChecked(kGameSettingsResource, settingsDocument)) {
        gameSettings_->read(settingsDocument.document_element());
    }
    std::unique_ptr<TAM::gWindowManager> hud;
    if (wiring_.hud) {
        sgHudEnvironment environment;
        environment.hub = eventHub();
        environment.command = [](const std::string& name) {
            if (gGame* game = theGame()) {
                game->levelCommand(name);
            }
        };
        environment.fonts = fontList();
        environment.sound = &gGame::clickSound;
        hud = makeHud(environment);
        // The HUD's labels are keys of the string table, as the menus' are.
        if (const TAM::gStringTable* table = strings()) {
            for (TAM::G_WINDOW* window : hud->registered()) {
                translateLabels(window->gui().root(), *table);
            }
        }
    }
    sgContext context;
    context.hub = eventHub();
    context.random = TAM::g_random;
    context.clock = clock_;
    context.sounds = soundManager();
    gameplay_ =
        std::make_unique<sgGameplay>(context, *this, &cardLook_, *gameSettings_, std::move(hud));
    gameplay_->loadResources(*gameSettings_, fontList(), TAM::g_repository);
    setHudValueSource(gameplay_->hud(), &gameplay_->values());
}

bool gGame::preloadWindows() {
    if (cursor_) {
        cursor_->load();
    }
    TAM::gWindowManager* registry = &windows();
    for (TAM::G_WINDOW* window : registry->registered()) {
        if (!window->isShown()) {
            window->detach(false);
        }
    }
    for (const char* name : {"window_background", "title", "title_top", "title_logo", "options",
                             "title_exit", "player_list"}) {
        registry->attach(name);
    }
    return true;
}

void gGame::startScene() {
    // The scene prepares itself when it is made; the tutorial's overlays load their pictures
    // here, and the pack list is attached so that its pages are ready before the first click
    // on Play.
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->prepare();
    }
    windows().attach("packs");
}

void gGame::showTitle() {
    for (const char* name : {"window_background", "title", "title_top", "title_logo"}) {
        windows().show(name, false);
    }
}

void gGame::enterRunningState() {
    setCurrentPlayer(playerList()->current());
    if (TAM::g_appWindow != nullptr) {
        TAM::g_appWindow->setTitle(kWindowTitle);
    }
    setApplicationState(1);
}

// ---- players --------------------------------------------------------------------------------

gPlayer_Solitaire* gGame::createPlayer(const std::u16string& name) {
    if (name.empty() || playerList()->find(name) != nullptr) {
        return nullptr;
    }
    auto copy = std::make_unique<gPlayer_Solitaire>(*defaultPlayer_);
    copy->setName(name);
    gPlayer_Solitaire* made = copy.get();
    if (!playerList()->add(std::move(copy))) {
        return nullptr;
    }
    return made;
}

void gGame::setCurrentPlayer(gPlayer_Solitaire* p) {
    gPlayer_Solitaire* old = g_currentPlayer;
    if (old != nullptr && old != p) {
        old->releaseFacesImage();
    }
    if (observed_ != nullptr && observed_ != p) {
        observed_->counters().setObserver(nullptr, nullptr);
        observed_ = nullptr;
    }
    g_currentPlayer = p;
    if (p != nullptr) {
        playerList()->selectCurrent(p->name());
        int32_t facesId = p->counter(kPlayerFacesId);
        p->loadFacesImage(cardLook_.facesFile(facesId));
        p->counters().setObserver(this, &gGame::onCounterChanged);
        observed_ = p;
    }
    // Also when p is none: the tutorial must not keep a player that may since be deleted.
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->setPlayer(p);
    }
    TAM::gEventHub* events = hub();
    for (int32_t id : {OPTION_EVENT_SOUND_VOLUME, OPTION_EVENT_MUSIC_VOLUME, OPTION_EVENT_BACK,
                       OPTION_EVENT_FACES, OPTION_EVENT_FULLSCREEN, OPTION_EVENT_GAME_CURSOR}) {
        events->raise(id);
    }
    if (p != nullptr) {
        trophies()->checkAllTrophies(p, catalogue());
    }
    windows().refresh("title_top");
    savePlayers();
    saveSettings();
}

void gGame::onCounterChanged(void* self, const std::string& key, TAM::gAny& value) {
    (void)self;
    if (TAM::gEventHub* events = eventHub()) {
        events->raiseNamed(SIGNAL_NAMED_VALUE, key, &value);
    }
}

// ---- option reactions -----------------------------------------------------------------------

void gGame::onSoundVolume() {
    const TAM::gPlayer& source = g_currentPlayer ? *g_currentPlayer : *defaultPlayer_;
    soundManager()->setGroupVolume("sounds", source.soundVolume());
}

void gGame::onMusicVolume() {
    const TAM::gPlayer& source = g_currentPlayer ? *g_currentPlayer : *defaultPlayer_;
    soundManager()->setGroupVolume("music", source.musicVolume());
}

void gGame::onFullscreen() {
    applyDisplayMode();
}

void gGame::toggleFullscreen() {
    setFullscreenSetting(!settingBool("fullscreen"));
    applyDisplayMode();
    saveSettings();
    // An open options window shows the new mode in its box.
    windows().refresh("options");
}

void gGame::windowMinimized() {
    if (gameplay_ && gameplay_->board().active && gameplay_->pauseCount == 0 &&
        !modalWindowShown()) {
        levelCommand("level_pause_windows");
    }
}

void gGame::onGameCursor() {
    bool systemCursor = g_currentPlayer != nullptr && !g_currentPlayer->gameCursor();
    if (TAM::g_appWindow != nullptr) {
        TAM::g_appWindow->showSystemCursor(systemCursor);
    }
    cursorEnabled_ = !systemCursor;
}

void gGame::onBackChanged() {
    const gPlayer_Solitaire& source = g_currentPlayer ? *g_currentPlayer : *defaultPlayer_;
    cardLook_.setBackId(source.counter(kPlayerBackId));
}

void gGame::onFacesChanged() {
    if (g_currentPlayer != nullptr) {
        g_currentPlayer->releaseFacesImage();
        g_currentPlayer->loadFacesImage(
            cardLook_.facesFile(g_currentPlayer->counter(kPlayerFacesId)));
        cardLook_.setTexture(g_currentPlayer->facesImage());
    } else {
        cardLook_.setTexture(nullptr);
    }
}

// ---- levels ---------------------------------------------------------------------------------

bool gGame::startLevel(int32_t levelIndex, const std::string& packName) {
    if (!gameplay_) {
        return false;
    }
    gLevelCatalogue* levels = &catalogue();
    levels->setCurrentLevelIndex(levelIndex);
    if (!packName.empty()) {
        levels->setCurrentPackName(packName);
    }
    const gPackDescription* pack = levels->currentPack();
    if (pack == nullptr) {
        return false;
    }
    const std::string* file = pack->levelFile(levelIndex);
    if (file == nullptr) {
        return false;
    }
    // A level file named as a bare file lives in the pack's folder; the shipped descriptions
    // already give the whole resource name ("Pack01 level_01.xml").
    std::string name = file->find(' ') == std::string::npos ? pack->folder() + " " + *file : *file;
    return startLevelFile(*pack, name);
}

bool gGame::startLevelFile(const gPackDescription& pack, const std::string& levelFile) {
    if (!gameplay_->loadLevel(levelFile)) {
        return false;
    }
    TAM::gWindowManager* registry = &windows();
    std::vector<TAM::G_WINDOW*> shown = registry->stack();
    for (TAM::G_WINDOW* window : shown) {
        registry->hide(window->name(), false);
    }
    for (TAM::G_WINDOW* window : registry->registered()) {
        if (!window->isShown()) {
            window->detach(false);
        }
    }
    gameplay_->setBackground(pack.background());
    return true;
}

bool gGame::startLevel(int32_t pack, int32_t level, const std::string& levelName) {
    if (!gameplay_ || catalogue().pack(pack) == nullptr) {
        return false;
    }
    catalogue().selectPack(pack);
    if (levelName.empty()) {
        return startLevel(level, std::string());
    }
    catalogue().setCurrentLevelIndex(level);
    return startLevelFile(*catalogue().currentPack(), levelName);
}

void gGame::startLevel(int32_t index) {
    startLevel(index, std::string());
}

void gGame::levelCommand(const std::string& name) {
    if (name.size() >= 6 && name.compare(0, 6, "level_") == 0 && gameplay_) {
        gameplay_->namedEvent(name);
    }
}

// ---- trophies and shop ----------------------------------------------------------------------

const std::deque<gTrophy*>& gGame::earnedTrophies() const {
    return trophies()->earnedQueue();
}

void gGame::awardTrophy(const std::string& name, int32_t value) {
    if (g_currentPlayer == nullptr) {
        return;
    }
    trophies()->awardTrophy(name, gTrophyCondition::ofInt(value), g_currentPlayer);
}

const gShopItem* gGame::shopItem(const std::string& name) const {
    return shop_.shopItem(g_currentPlayer, name);
}

void gGame::showNextTrophy() {
    std::deque<gTrophy*>& queue = trophies()->earnedQueue();
    TAM::gWindowManager* registry = &windows();
    if (queue.empty() || registry->isShown("trophy_get")) {
        return;
    }
    gTrophy* next = queue.back();
    int32_t index = -1;
    for (size_t i = 0; i < trophies()->size(); ++i) {
        if (trophies()->at(i) == next) {
            index = static_cast<int32_t>(i);
        }
    }
    registry->sendMessage("trophy_get", "set_trophy", index);
    if (registry->queue("trophy_get", false) != nullptr || registry->find("trophy_get")) {
        queue.pop_back();
    }
}

// ---- per frame ------------------------------------------------------------------------------

void gGame::update() {
    if (gameplay_) {
        gameplay_->update();
    }
    windows().update();
    hub()->dispatchPending();
    showNextTrophy();
    if (trace_) {
        trace_->frame(windows(), trophies(), gameplay_.get(), *this);
    }
}

void gGame::render() {
    if (gameplay_) {
        gameplay_->draw();
    }
    windows().render();
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->render();
    }
    if (cursor_ && cursorEnabled_ && TAM::g_mousePosition != nullptr) {
        if (cursor_->transform != nullptr) {
            cursor_->transform->position.x = TAM::g_mousePosition->x;
            cursor_->transform->position.y = TAM::g_mousePosition->y;
        }
        cursor_->draw();
    }
}

bool gGame::modalWindowShown() {
    for (const TAM::G_WINDOW* window : windows().stack()) {
        if (window->isShown() && window->isModal()) {
            return true;
        }
    }
    return false;
}

void gGame::keyDown(int32_t code) {
    // The tutorial's overlay comes first; what it takes reaches nothing else.
    if (TC_TUTORIAL* tutorial = gameTutorial(); tutorial != nullptr && tutorial->keyDown()) {
        return;
    }
    // A question over the level (the tutorial's skip question, a trophy, the shop) takes the
    // press alone: the board under its buttons must not take a card as well.
    if (gameplay_ && !modalWindowShown()) {
        gameplay_->press(code);
    }
    windows().keyDown(code);
}

void gGame::keyUp(int32_t code) {
    if (TC_TUTORIAL* tutorial = gameTutorial(); tutorial != nullptr && tutorial->keyUp()) {
        return;
    }
    if (gameplay_) {
        gameplay_->release(code);
    }
    windows().keyUp(code);
}

void gGame::mouseMove() {
    if (TC_TUTORIAL* tutorial = gameTutorial(); tutorial != nullptr && tutorial->mouseMove()) {
        return;
    }
    if (gameplay_ && !modalWindowShown()) {
        gameplay_->pointerMoved();
    }
    windows().mouseMove();
}

void gGame::drawScreenBorders() {
    if (!borders_ || !borders_->loaded || !settingBool("fullscreen")) {
        return;
    }
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    int32_t dw = service->desktopWidth;
    int32_t dh = service->desktopHeight;
    if (dw <= 0 || dh <= 0) {
        return;
    }
    const int32_t rw = kLogicalWidth;
    const int32_t rh = kLogicalHeight;
    TAM::G_SPRITE& tile = borders_->tile;
    TAM::G_SPRITE& line = borders_->line;
    auto drawAt = [](TAM::G_SPRITE& sprite, int32_t hotSpot, float x, float y) {
        sprite.setHotSpot(hotSpot);
        sprite.drawAt(x, y, 0.0f, 1.0f, 1.0f);
    };
    if (bars_.leftRight) {
        int32_t bar = (static_cast<int32_t>(static_cast<float>(dw) / dh * rh) - rw) / 2;
        if (bar <= 0) {
            return;
        }
        tile.setSize(3.0f * bar, rh);
        float lineWidth = tile.texture != nullptr && line.texture != nullptr
                              ? static_cast<float>(line.texture->width)
                              : 1.0f;
        line.setSize(lineWidth, rh);
        tile.tileToSize();
        line.tileToSize();
        drawAt(tile, 0, rw, 0);
        drawAt(tile, 2, 0, 0);
        drawAt(line, 0, rw, 0);
        drawAt(line, 2, 0, 0);
    } else if (bars_.topBottom) {
        int32_t bar = (dh - rh) / 2;
        if (bar <= 0) {
            return;
        }
        tile.setSize(rw, bar);
        float lineHeight =
            line.texture != nullptr ? static_cast<float>(line.texture->height) : 1.0f;
        line.setSize(dw, lineHeight);
        tile.tileToSize();
        line.tileToSize();
        drawAt(tile, 0, 0, rh);
        drawAt(tile, 6, 0, 0);
        drawAt(line, 0, 0, rh);
        drawAt(line, 6, 0, 0);
    }
}

void gGame::focusLost() {
    soundManager()->setGroupVolume("music", 0.0f);
    soundManager()->setGroupVolume("sounds", 0.0f);
}

void gGame::focusGained() {
    // Volumes are percentages: without a player both come back at 80 %, not nearly silent.
    float music = g_currentPlayer ? g_currentPlayer->musicVolume() : 80.0f;
    float sounds = g_currentPlayer ? g_currentPlayer->soundVolume() : 80.0f;
    soundManager()->setGroupVolume("music", music);
    soundManager()->setGroupVolume("sounds", sounds);
}

// ---- services -------------------------------------------------------------------------------

void gGame::playSound(const std::string& name) {
    if (TAM::TC_SOUND_MANAGER* manager = soundManager(); manager != nullptr && !name.empty()) {
        manager->playSound("sounds", name);
    }
}

void gGame::clickSound(const std::string& name) {
    if (gGame* game = theGame()) {
        game->playSound(name);
    }
}

void gGame::savePlayers() {
    savePlayersChecked();
}

bool gGame::savePlayersChecked() {
    if (saveFolder_.empty() || playerList() == nullptr) {
        return false;
    }
    if (!playerList()->save(saveFolder_)) {
        std::cerr << "pinfall: " << playerList()->lastError() << "\n";
        return false;
    }
    return true;
}

void gGame::saveSettings() {
    saveSettingsChecked();
}

bool gGame::saveSettingsChecked() {
    if (saveFolder_.empty()) {
        return false;
    }
    TAM::gAny written = settings_;
    if (keptFullscreen_ && written.is<TAM::gAnyMap>()) {
        (*written.as<TAM::gAnyMap>())["fullscreen"] = TAM::gAny(*keptFullscreen_);
    }
    if (TAM::g_appWindow != nullptr) {
        storeWindowPlace(*TAM::g_appWindow, written);
    }
    std::string error;
    if (!game::saveSettings(written, saveFolder_, error)) {
        std::cerr << "pinfall: " << error << "\n";
        return false;
    }
    return true;
}

// ---- the tutorial's screen steps -------------------------------------------------------------

void gGame::tutorialScreenReady(const std::string&, int32_t step) {
    tutorialStart(step);
}
void gGame::tutorialStepDone() {
    tutorialCompleteStep();
}
void gGame::tutorialResetStep() {
    tutorialStop();
}
void gGame::tutorialMoveOnFor(const std::string& type) {
    TC_TUTORIAL* tutorial = gameTutorial();
    if (tutorial != nullptr && tutorial->currentStep() != nullptr &&
        tutorial->currentStepType() == type) {
        tutorial->next();
    }
}
void gGame::tutorialStart(int32_t step) {
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->start(step);
    }
}
void gGame::tutorialCompleteStep() {
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->completeStep();
    }
}
void gGame::tutorialStop() {
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->stop();
    }
}
int32_t gGame::tutorialCurrentIndex() const {
    const TC_TUTORIAL* tutorial = gameTutorial();
    if (tutorial == nullptr || tutorial->currentIndex() == TC_TUTORIAL::kNone) {
        return -1;
    }
    return static_cast<int32_t>(tutorial->currentIndex());
}

void gGame::quit() {
    TAM::TC_GAME::fGetGame()->running = false;
}

void gGame::releaseGame() {
    if (gameplay_) {
        gameplay_->releaseBackground();
        gameplay_->unloadResources();
    }
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->release();
    }
    if (cursor_) {
        cursor_->unload();
    }
    if (g_currentPlayer != nullptr) {
        g_currentPlayer->releaseFacesImage();
    }
    TAM::gWindowManager* registry = &windows();
    registry->hideAll();
    registry->detachAll(true);
    fontList()->clear();
    savePlayers();
    saveSettings();
}

// ---- counters -------------------------------------------------------------------------------

int32_t gGame::counter(const std::string& name) const {
    return g_currentPlayer ? g_currentPlayer->counter(name) : 0;
}

void gGame::setCounter(const std::string& name, int32_t value) {
    if (g_currentPlayer != nullptr) {
        g_currentPlayer->setCounter(name, value);
    }
}

// ---- what the scene asks --------------------------------------------------------------------

bool gGame::openLevelFile(const std::string& path, pugi::xml_document& document) {
    return openChecked(path, document);
}

gPlayer_Solitaire* gGame::currentPlayer() {
    return g_currentPlayer;
}

sgCounterStore* gGame::counters() {
    return g_currentPlayer ? this : nullptr;
}

bool gGame::passedTutorial() const {
    return g_currentPlayer != nullptr && g_currentPlayer->passedTutorial();
}

int32_t gGame::currentPackIndex() const {
    return catalogue().currentPackIndex();
}

int32_t gGame::currentLevelIndex() const {
    return catalogue().currentLevelIndex();
}

int32_t gGame::currentPackLevelCount() const {
    const gPackDescription* pack = catalogue().currentPack();
    return pack ? pack->levelCount() : 0;
}

std::u16string gGame::currentPackName() const {
    const gPackDescription* pack = catalogue().currentPack();
    return pack ? localText(packNameKey(*pack)) : std::u16string();
}

std::vector<int32_t>* gGame::currentLevelRecord() {
    gLevelInfo* record = catalogue().currentLevelRecord(g_currentPlayer);
    return record ? &record->progress : nullptr;
}

bool gGame::bowlingEdition() const {
    return boolOf(edition_, "bowling");
}

void gGame::levelWon() {
    if (g_currentPlayer != nullptr) {
        catalogue().levelWon(g_currentPlayer);
    }
}

int32_t gGame::perfectPacks(int32_t minimum, int32_t difficulty) const {
    return g_currentPlayer ? g_currentPlayer->perfectPacks(minimum, difficulty) : 0;
}

bool gGame::allPacksReached(int32_t difficulty) const {
    return catalogue().allPacksReached(g_currentPlayer, difficulty);
}

void gGame::showScoreResult(int32_t result, int32_t specials, std::function<void()> onClosed) {
    TAM::gWindowManager* registry = &windows();
    auto* notice = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(registry->find("gameplay_score"));
    if (notice == nullptr) {
        // No notice window: the frame goes on as if it had closed.
        if (onClosed) {
            onClosed();
        }
        return;
    }
    notice->setResult(result, specials, std::move(onClosed));
    registry->queue("gameplay_score", false);
}

void gGame::showScoreMessage(const std::u16string& text) {
    TAM::gWindowManager* registry = &windows();
    if (auto* notice = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(registry->find("gameplay_score"))) {
        notice->setBonus(text);
        registry->queue("gameplay_score", false);
    }
}

void gGame::showFinish(int32_t result, int32_t specials, const std::u16string& rollText,
                       const std::u16string& recordText, bool hasRecord) {
    TAM::gWindowManager* registry = &windows();
    registry->queue("gameplay_finish", false);
    auto* panel = dynamic_cast<SG_FINISH_PANEL*>(registry->find("gameplay_finish"));
    if (panel != nullptr && hasRecord) {
        panel->setResult(result, specials);
        panel->setLevelInfo(rollText, recordText);
    }
}

void gGame::openWindow(const std::string& name) {
    windows().show(name, false);
}

void gGame::closeWindow(const std::string& name) {
    windows().hide(name, false);
}

void gGame::goToMainMenu() {
    showTitle();
}

std::u16string gGame::text(const std::string& key) const {
    return localText(key);
}

} // namespace game
