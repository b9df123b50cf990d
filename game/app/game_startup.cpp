// Start-up and display: settings, edition, borders, display mode, languages; per-frame drawing and
// input routing.
#include "game/app/game.h"

#include "game/app/game_internal.h"

#include "engine/audio/sound_manager.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/plist_resource.h"
#include "engine/resources/repository.h"
#include "engine/service/app_window.h"
#include "engine/service/game_service.h"
#include "game/app/command_line.h"
#include "game/app/data_files.h"
#include "game/app/display_settings.h"
#include "game/app/trace.h"
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"
#include "game/progression/language.h"
#include "game/progression/save_files.h"

#include <iostream>

namespace game {

// ---- start-up -------------------------------------------------------------------------------

bool gGame::gameInit(const std::string& settingsFileName) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    service->stretch = true;
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    // An empty map stands in when the settings file is missing or does not hold a map, so start-up
    // continues without it. A file that is found but unusable is reported on stderr.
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
    // A language given on the command line wins over "lang" in the settings. A warning from the
    // choice is only printed; the language it returned is still used.
    gLanguageChoice language =
        chooseLanguage(asked.language.empty() ? stringOf(settings_, "lang") : asked.language,
                       gLocaleEnvironment::fromProcess());
    if (!language.warning.empty()) {
        std::cerr << "pinfall: " << language.warning << "\n";
    }
    language_ = language.language;

    // Stays an empty value when the editions file is absent or unreadable. The check on edition_
    // below therefore covers both a lost file and an unknown name, with the same message box.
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
    // The folder is derived from the edition, so this must follow the edition check and come
    // before loadSavedSettings().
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
        // A saved file without this key leaves the shipped window mode in force.
        if (map != nullptr && map->count("fullscreen") != 0) {
            setSettingBool("fullscreen", boolOf(saved, "fullscreen"));
        }
        if (TAM::g_appWindow != nullptr) {
            restoreWindowPlace(saved, *TAM::g_appWindow);
        }
    }
    // An unset option changes nothing, while an explicit false is still a request. The old value
    // has to be kept before it is overwritten: with true in the settings and false asked for,
    // keptFullscreen_ becomes true and the setting false.
    if (asked.fullscreen) {
        keptFullscreen_ = settingBool("fullscreen");
        setSettingBool("fullscreen", *asked.fullscreen);
    }
    if (TAM::g_appWindow != nullptr && repository != nullptr) {
        TAM::g_appWindow->loadIcon(repository->fileSystem().resourcesFolder() + kWindowIconFile);
    }
    // Has to wait until the shipped, saved and command-line values are merged, because it reads
    // the final "fullscreen" setting.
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
    // Created only once the document is open, so a failed read leaves borders_ as it was.
    borders_ = std::make_unique<Borders>();
    pugi::xml_node root = document.document_element();
    borders_->tile.readXml(root.child("ear_tile"));
    borders_->line.readXml(root.child("ear_line"));
    // The wrap field is cleared before the new mode is put in, so bits already in state cannot mix
    // with it and the other state bits survive. This comes after readXml(), so these modes win
    // over whatever the sprite held by then.
    borders_->tile.state = (borders_->tile.state & ~TAM::RS_WRAP_MASK) | (3u << TAM::RS_WRAP_SHIFT);
    borders_->line.state = (borders_->line.state & ~TAM::RS_WRAP_MASK) | (2u << TAM::RS_WRAP_SHIFT);
    borders_->tile.load();
    borders_->line.load();
    // Set last, once both sprites are loaded: releaseBorders() unloads and drawScreenBorders()
    // draws only when this is true.
    borders_->loaded = true;
    return true;
}

void gGame::releaseBorders() {
    // Calling this twice, or before readBorders(), does nothing harmful: the sprites are unloaded
    // only if they were loaded, and resetting an empty pointer is allowed.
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
    // The decision may differ from what was asked. It is written back because drawScreenBorders()
    // goes by the setting, not by the mode that was passed to the service.
    if (decision.fullscreen != settingBool("fullscreen")) {
        setSettingBool("fullscreen", decision.fullscreen);
    }
    service->setMode(kLogicalWidth, kLogicalHeight, decision.fullscreen, true);
    // Without a known desktop size the decision about bars has no basis, so the previous bars_ is
    // kept.
    if (service->desktopWidth > 0 && service->desktopHeight > 0) {
        bars_ = decision.bars;
    }
}

bool gGame::addLanguageData(const std::string& resourceListName) {
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    // Checked before any folder is removed, so a missing list leaves the current language data in
    // place.
    if (repository == nullptr || repository->find(resourceListName) == nullptr) {
        return false;
    }
    // A repeated call, for instance after a change of language, must first take off the folders
    // added by the last one, or the old texts would stay in the repository beside the new.
    for (const std::string& folder : languageFolders_) {
        repository->removeFolder(folder);
    }
    languageFolders_.clear();
    pugi::xml_document list;
    pugi::xml_document* loaded = repository->getXml(resourceListName);
    if (loaded == nullptr) {
        return false;
    }
    // reset() makes a deep copy, so the nodes walked below stay valid after releaseData() gives up
    // the repository's own document.
    list.reset(*loaded);
    repository->releaseData(resourceListName);
    std::string password = dataFolders_ != nullptr ? dataFolders_->password() : std::string();
    for (pugi::xml_node location : list.document_element().children()) {
        std::string folder = location.attribute("value").as_string();
        // Only folders that were really added are remembered, since languageFolders_ is the list
        // the next call removes.
        if (!folder.empty() && repository->addFolder(folder, password) == 1) {
            languageFolders_.push_back(folder);
        }
    }
    auto present = [repository](const std::string& folder) {
        return repository->fileSystem().exists(repository->fileSystem().resourcesFolder() +
                                               folder) == 2;
    };
    // With language_ "de" this gives "data/de"; with an empty language_ it gives "data/en".
    std::string language = "data/" + (language_.empty() ? std::string("en") : language_);
    // The second test avoids falling back from English to itself. When the fallback is taken,
    // language_ changes too, so it names the texts actually in use; if English is absent as well,
    // the next check fails the call.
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

// ---- per frame ------------------------------------------------------------------------------

void gGame::update() {
    if (gameplay_) {
        gameplay_->update();
        countPlayTime();
    }
    windows().update();
    // Comes after gameplay and windows, so what they left pending in this frame is dispatched in
    // the same frame.
    hub()->dispatchPending();
    showNextTrophy();
    // Traced last, so the lines describe the state at the end of the frame, after the dispatch and
    // any trophy window.
    if (trace_) {
        trace_->frame(windows(), trophies(), gameplay_.get(), *this);
        trace_->focus(focusName());
    }
}

void gGame::render() {
    // The order of the calls is the stacking order: board, windows, tutorial, focus mark and
    // finally the cursor above them all.
    if (gameplay_) {
        gameplay_->draw();
    }
    windows().render();
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->render();
    }
    renderFocusMark();
    if (cursor_ && cursorEnabled_ && TAM::g_mousePosition != nullptr) {
        if (cursor_->transform != nullptr) {
            cursor_->transform->position.x = TAM::g_mousePosition->x;
            cursor_->transform->position.y = TAM::g_mousePosition->y;
        }
        cursor_->draw();
    }
}

bool gGame::modalWindowShown() {
    // Looks through the whole stack, not just its top, so a modal window covered by a non-modal
    // one still counts. Keys, pointer moves and the pause on minimizing depend on this answer.
    for (const TAM::G_WINDOW* window : windows().stack()) {
        if (window->isShown() && window->isModal()) {
            return true;
        }
    }
    return false;
}

void gGame::keyDown(int32_t code) {
    // Keyboard focus handling gets the first look; a key it takes reaches neither the tutorial,
    // the board nor the windows.
    if (focusKey(code)) {
        return;
    }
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
    // Unlike keyDown(), there is no test for a modal window: a press that reached the board before
    // such a window opened still gets its release.
    if (gameplay_) {
        gameplay_->release(code);
    }
    windows().keyUp(code);
}

void gGame::mouseMove() {
    // A move made while keyPointer_ is set leaves the focus marks standing. Any other move hides
    // them, even one the tutorial then takes for itself.
    if (!keyPointer_) {
        windows().hideFocusMark();
        if (gameplay_) {
            gameplay_->keyFocus().hideMark();
        }
    }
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
    // Also protects the division by dh below.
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
        // The desktop's width is expressed in logical units at the logical height, and half the
        // surplus is one bar. If the logical size were 1024 by 768, a 1920 by 1080 desktop would
        // give 1365 units, so (1365 - 1024) / 2 = 170 per side.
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
        // The bars lie outside the logical picture: one is anchored at its right edge, x = rw, the
        // other at x = 0. The lines are drawn after the tiles so that they show on top of them.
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

void gGame::windowMinimized() {
    // Pauses only a level in play that is not paused already and has no modal window over it, so
    // minimizing repeatedly does not stack up pauses.
    if (gameplay_ && gameplay_->board().active && gameplay_->pauseCount == 0 &&
        !modalWindowShown()) {
        levelCommand("level_pause_windows");
    }
}

void gGame::focusLost() {
    // Only the group volumes are silenced. The player's own volumes are not touched, which lets
    // focusGained() restore them from there.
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

} // namespace game
