// The game object's core: the game-wide singletons, construction, what every part reads.
#include "game/app/game.h"

#include "game/app/game_internal.h"

#include "engine/audio/sound_manager.h"
#include "engine/resources/repository.h"
#include "engine/resources/string_table.h"
#include "engine/service/app_window.h"
#include "engine/service/game_service.h"
#include "game/app/trace.h"
#include "game/gameplay/clock.h"
#include "game/gameplay/game_settings.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/hud/hud.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_list.h"
#include "game/progression/trophies.h"
#include "game/screens/window_factory.h"

#include <thread>
#include <utility>

namespace game {

namespace {

// Owns the game-wide objects. The accessors below hand out borrowed pointers, which are null
// before createSingletons and after destroySingletons.
gGameSingletons g_singletons;
std::atomic<int32_t> g_applicationState{0};

void defaultDataFileFailure(const std::string& resourceName) {
    TAM::platform::current().messageBox(
        "Error file corrupted",
        "Some files are corrupted, please reinstall the game.\n    -" + resourceName);
    // _Exit runs no exit handlers and need not write out buffered streams, so they are flushed
    // first.
    std::fflush(nullptr);
    // The loading thread may be the caller: end the process without running destructors
    // under the other thread's feet. Nothing has been saved yet, so nothing is lost.
    std::_Exit(-1);
}

gGame::DataFileFailure g_dataFileFailure = &defaultDataFileFailure;

// A missing file found by the loading thread is reported by the main thread, which owns the
// window the box belongs to.
std::mutex g_failureLock;
// The first failure not yet reported, guarded by g_failureLock; an empty string means there is
// none.
std::string g_failedFile;
std::thread::id g_mainThread;

// Adapts a member function to the plain function with a context pointer that listen takes. The
// context must have been a gOptionsListener pointer when it became void, since the cast back
// adjusts nothing.
template <void (gOptionsListener::*Handler)()> void optionTrampoline(void* self) {
    (static_cast<gOptionsListener*>(self)->*Handler)();
}

} // namespace

gPlayer_Solitaire* g_currentPlayer = nullptr;

const TAM::gAnyMap* mapOf(const TAM::gAny& value) {
    return value.as<TAM::gAnyMap>();
}

// Answers an empty string for a value that is no dictionary, a missing key or an entry of another
// type, so callers cannot tell these from a stored empty text.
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

// Accepts a stored integer as well as a bool: 0 is false, 2 is true. An entry of another type,
// such as the text "true", counts as false.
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
    // The game object marks the whole set as present: a second call changes nothing and answers
    // false until destroySingletons has run.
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
    // The window manager must get its factory before the wiring is moved into the game object
    // below.
    g_singletons.windows = std::make_unique<TAM::gWindowManager>(wiring.windowFactory);
    g_singletons.fonts = std::make_unique<TAM::gFontList>();
    g_singletons.game = std::make_unique<gGame>(std::move(wiring));
    // The tutorial needs the hub at construction and is made after the game, so the game gets its
    // pointer through a setter.
    g_singletons.tutorial = std::make_unique<TC_TUTORIAL>(*g_singletons.hub);
    g_singletons.game->setTutorial(g_singletons.tutorial.get());
    g_singletons.hub->addListener(g_singletons.game.get());
    setScreenHost(g_singletons.game.get());
    setPlayScreenHost(g_singletons.game.get());
    g_currentPlayer = nullptr;
    g_applicationState = 0;
    // The creating thread counts as the main thread from here on. Loading threads that may report
    // a failure have to start later, as this id is read without a lock.
    g_mainThread = std::this_thread::get_id();
    return true;
}

// Takes the set down in an order that matters: borders and sound groups are released while their
// owners live, and the shared pointers to the player and the hosts are cleared before the objects
// behind them go. The null checks let it run when nothing was created.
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
    // The game goes before the hub and the catalogue, because its destructor still leaves the hub
    // and its catalogue accessor dereferences without a check. While that destructor runs,
    // theGame() already answers null, since reset clears the pointer before deleting.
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

// Without a string table the key itself is shown, converted from UTF-8.
std::u16string localText(const std::string& key) {
    if (TAM::gStringTable* strings = stringTable()) {
        return strings->wideText(key);
    }
    return TAM::utf8ToUtf16(key);
}

gDisplayDecision decideDisplay(int32_t desktopWidth, int32_t desktopHeight, bool fullscreen) {
    gDisplayDecision decision;
    // A desktop smaller than the picture in either direction forces full screen. So does an
    // unknown size of 0, which then leaves both bar flags as they were constructed.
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

gGame::gGame(gGameWiring wiring)
    : wiring_(std::move(wiring)), defaultPlayer_(std::make_unique<gPlayer_Solitaire>()),
      ownClock_(std::make_unique<sgRealClock>()), clock_(ownClock_.get()) {
    if (gTrace::enabled()) {
        trace_ = std::make_unique<gTrace>();
    }
}

gGame::~gGame() {
    // Events must stop before any state is torn down, or a handler could run on a half-destroyed
    // game.
    stopListening();
    // destroySingletons releases the player list first. The list is then null here, and the short
    // circuit keeps observed_ from being read after its player may have gone.
    if (observed_ != nullptr && playerList() != nullptr && playerList()->find(observed_->name())) {
        observed_->counters().setObserver(nullptr, nullptr);
    }
    // Released by hand so that gameplay ends while the game's other members still exist.
    gameplay_.reset();
}

// A null pointer brings the default handler back, so the stored one can be called without a check.
void gGame::setDataFileFailure(DataFileFailure failure) {
    g_dataFileFailure = failure != nullptr ? failure : &defaultDataFileFailure;
}

// On the main thread the handler runs at once. On another thread the name is only stored and the
// call returns, so the caller must cope with the failure itself. Of several failures the first is
// kept until reportPendingDataFileFailure takes it. An empty name is stored as "?", since empty
// means that nothing failed.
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

// Has to be called on the main thread. The name is swapped out under the lock, so each stored
// failure is reported once, and the handler runs after the lock is released, so an open message
// box cannot block a loading thread.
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
    // reset copies the whole tree into the caller's document, which therefore stays valid once the
    // repository's data is released. The copy must come first.
    document.reset(*loaded);
    repository->releaseData(name);
    return true;
}

// The accessors that answer references need the singletons to exist; those that answer pointers
// give null instead.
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
    // The comparison has to come before the write. Setting the value it already has keeps
    // keptFullscreen_.
    if (value != settingBool("fullscreen")) {
        keptFullscreen_.reset(); // the player's own choice is what is saved from now on
    }
    setSettingBool("fullscreen", value);
}

// Answers 0 without a service, which decideDisplay treats as an unknown size.
int32_t gGame::desktopWidth() const {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    return service != nullptr ? service->desktopWidth : 0;
}

int32_t gGame::desktopHeight() const {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    return service != nullptr ? service->desktopHeight : 0;
}

bool gGame::settingBool(const std::string& key) const {
    return boolOf(settings_, key);
}

void gGame::setSettingBool(const std::string& key, bool value) {
    // Settings that hold anything but a dictionary are replaced by an empty one, so the first
    // write also creates it.
    if (!settings_.is<TAM::gAnyMap>()) {
        settings_ = TAM::gAnyMap();
    }
    (*settings_.as<TAM::gAnyMap>())[key] = TAM::gAny(value);
}

// ---- counters -------------------------------------------------------------------------------

int32_t gGame::counter(const std::string& name) const {
    // Without a current player every counter reads 0, and setCounter drops what it is given.
    return g_currentPlayer ? g_currentPlayer->counter(name) : 0;
}

void gGame::setCounter(const std::string& name, int32_t value) {
    if (g_currentPlayer != nullptr) {
        g_currentPlayer->setCounter(name, value);
    }
}

std::u16string gGame::text(const std::string& key) const {
    return localText(key);
}

} // namespace game
