// Loading on the worker thread, making the scene and the first windows, entering the running state.
#include "game/app/game.h"

#include "game/app/game_internal.h"

#include "engine/audio/sound_manager.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/repository.h"
#include "engine/resources/string_table.h"
#include "engine/service/app_window.h"
#include "engine/service/loader.h"
#include "game/app/command_line.h"
#include "game/app/data_files.h"
#include "game/gameplay/game_settings.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/hud/hud.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_list.h"
#include "game/progression/trophies.h"
#include "game/screens/window_factory.h"

#include <iostream>

namespace game {

// ---- loading (worker thread) ----------------------------------------------------------------

int32_t gGame::loadingTask(TAM::TC_LOADER& loader) {
    // The steps below depend on each other: load() registers the windows and makes the scene,
    // preloadWindows() and startScene() attach what is needed first, and the title is shown last,
    // after a refresh. Both failures return the same code, so only the line on std::cerr tells
    // them apart.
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

// Stops at the first required file that fails and leaves what was loaded before it in place. The
// order matters: strings come before the tutorial and the HUD labels that are translated with
// them, and the default profile before a player is chosen.
bool gGame::load() {
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    if (repository == nullptr) {
        return false;
    }
    playerList()->load(saveFolder_);

    // One document serves every file in this method, so nodes of one file must not be kept past
    // the next openChecked().
    pugi::xml_document document;
    if (!openChecked(kFontsFile, document)) {
        return false;
    }
    // A count of zero or less is fatal only when the list is empty too; fonts that are already
    // there are enough to go on with.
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
    // The sounds are read before their two groups are opened; the music itself starts only at the
    // end of load().
    soundManager()->loadSounds(document.child("sound"));
    soundManager()->openGroup("music");
    soundManager()->openGroup("sounds");

    if (!openChecked(kShopFile, document)) {
        return false;
    }
    shop_.load(document.document_element());

    // Receives the name of the file that stopped the packs from loading, for the failure report.
    std::string missing;
    std::string password = dataFolders_ != nullptr ? dataFolders_->password() : std::string();
    if (!catalogue().loadPacks(*repository, password, &missing)) {
        reportDataFileFailure(missing);
        return false;
    }

    // Packs and trophies must both be in place before setCurrentPlayer() below, which checks all
    // trophies of the player against the catalogue.
    if (!openChecked(stringOf(edition_, "trophies"), document)) {
        return false;
    }
    if (!trophies()->load(document.document_element())) {
        return false;
    }
    if (!openChecked(stringOf(edition_, "player"), document)) {
        return false;
    }
    // createPlayer() copies this profile, and the option reactions fall back on it while nobody is
    // chosen, so it is read before either can happen.
    defaultPlayer_->readXml(document.document_element());

    // Saved players win over the edition's flag. Even when nobody is chosen, setCurrentPlayer() is
    // called with null, because it also raises the option events that apply the default volumes
    // and card back.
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
        // An edition that names no tutorial, or one the repository does not have, loads without
        // it. Only a file that is found but cannot be opened stops the loading.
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
    // The sprite may be described by a "cursor" child or by the root element itself.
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
        // A window is signed up only if it is both a tutorial follower and an event listener,
        // since the connection needs both sides of the same object.
        if (follower != nullptr && listener != nullptr) {
            listenForTutorial(*listener, follower);
            hub()->addListener(listener);
        }
    }
    // The scene comes after the rest because it takes the fonts, the strings, the sounds and the
    // card look as they stand now.
    createScene();
    soundManager()->playGroup("music", 2.5f);
    return true;
}

void gGame::createScene() {
    pugi::xml_document settingsDocument;
    gameSettings_ = std::make_unique<sgGameSettings>();
    // The settings file is optional: if it is absent or cannot be opened, the values
    // sgGameSettings was made with stay.
    if (TAM::g_repository != nullptr && TAM::g_repository->find(kGameSettingsResource) != nullptr &&
        openChecked(kGameSettingsResource, settingsDocument)) {
        gameSettings_->read(settingsDocument.document_element());
    }
    // Stays null when the wiring has no HUD, and the scene is then made without one.
    std::unique_ptr<TAM::gWindowManager> hud;
    if (wiring_.hud) {
        sgHudEnvironment environment;
        environment.hub = eventHub();
        // Captures nothing and looks the game up at each command, so a command that finds no game
        // does nothing.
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
    // The HUD's ownership passes to the scene here; from now on it is reached through
    // gameplay_->hud().
    gameplay_ =
        std::make_unique<sgGameplay>(context, *this, &cardLook_, *gameSettings_, std::move(hud));
    gameplay_->loadResources(*gameSettings_, fontList(), TAM::g_repository);
    // Both ends of this link belong to gameplay_, so it can be made only once the scene exists,
    // and has to be made again for a new one.
    setHudValueSource(gameplay_->hud(), &gameplay_->values());
}

bool gGame::preloadWindows() {
    if (cursor_) {
        cursor_->load();
    }
    TAM::gWindowManager* registry = &windows();
    // Windows that are not on screen are detached first, and then just those of the title and its
    // nearest menus are attached. They are not shown yet; showTitle() does that for its four.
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

// Serves both the first start and every goToMainMenu().
void gGame::showTitle() {
    for (const char* name : {"window_background", "title", "title_top", "title_logo"}) {
        windows().show(name, false);
    }
}

void gGame::enterRunningState() {
    // load() has already chosen a player on the worker thread. Choosing again raises the option
    // events once more and saves the players and settings again.
    setCurrentPlayer(playerList()->current());
    if (TAM::g_appWindow != nullptr) {
        TAM::g_appWindow->setTitle(kWindowTitle);
    }
    setApplicationState(1);
}

} // namespace game
