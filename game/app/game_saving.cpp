// Sounds, saving the players and settings, quitting and releasing the game.
#include "game/app/game.h"

#include "game/app/game_internal.h"

#include "engine/audio/sound_manager.h"
#include "engine/service/app_window.h"
#include "engine/service/game_service.h"
#include "game/app/display_settings.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/hud/hud.h"
#include "game/progression/player_list.h"
#include "game/progression/save_files.h"

#include <iostream>

namespace game {

// ---- services -------------------------------------------------------------------------------

void gGame::playSound(const std::string& name) {
    // An empty name means no sound. The group is the one whose volume onSoundVolume() sets.
    if (TAM::TC_SOUND_MANAGER* manager = soundManager(); manager != nullptr && !name.empty()) {
        manager->playSound("sounds", name);
    }
}

// Windows and the HUD hold this as a bare callback without a game object, so the game is looked up
// at each call.
void gGame::clickSound(const std::string& name) {
    if (gGame* game = theGame()) {
        game->playSound(name);
    }
}

void gGame::savePlayers() {
    savePlayersChecked();
}

// False means either that there was nowhere or nothing to save, which is silent, or that writing
// failed, which is printed.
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
    // When keptFullscreen_ holds a value, that value goes into the file as "fullscreen" in place
    // of the one from settings_.
    if (keptFullscreen_ && written.is<TAM::gAnyMap>()) {
        (*written.as<TAM::gAnyMap>())["fullscreen"] = TAM::gAny(*keptFullscreen_);
    }
    if (TAM::g_appWindow != nullptr) {
        storeWindowPlace(*TAM::g_appWindow, written);
    }
    std::string error;
    // The game:: is needed: inside the class the plain name finds the member saveSettings(), which
    // hides the free function.
    if (!game::saveSettings(written, saveFolder_, error)) {
        std::cerr << "pinfall: " << error << "\n";
        if (playerList() != nullptr) {
            playerList()->noteSaveFailed(saveFolder_);
        }
        return false;
    }
    return true;
}

// Only clears the running flag; saving and releasing are left to releaseGame().
void gGame::quit() {
    TAM::TC_GAME::fGetGame()->running = false;
}

// The scene saves before its resources go, and windows are hidden before they are detached.
// Players and settings are written last, so they include whatever the steps above changed.
void gGame::releaseGame() {
    if (gameplay_) {
        gameplay_->saveBeforeClosing();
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

} // namespace game
