// Players and options: making, choosing and removing players, the title notice, the option
// reactions.
#include "game/app/game.h"

#include "game/app/game_internal.h"

#include "engine/audio/sound_manager.h"
#include "engine/resources/string_table.h"
#include "engine/service/app_window.h"
#include "game/gameplay/signals.h"
#include "game/progression/player_list.h"
#include "game/progression/trophies.h"

namespace game {

bool gGame::playerExists(const std::u16string& name) const {
    // A new name may not differ from one taken only in case or in spaces.
    return playerList() != nullptr && playerList()->findSameName(tidyName(name)) != nullptr;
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
        // The trophy room must not go on showing the deleted player's trophies.
        trophies()->resetAll();
    }
    if (!players->remove(name)) {
        return false;
    }
    windows().refresh("title_top");
    return true;
}

std::u16string gGame::takeTitleNotice() {
    gPlayerList* players = playerList();
    if (players == nullptr) {
        return {};
    }
    std::u16string notice;
    for (const gSaveNotice& pending : players->pendingNotices()) {
        notice += (notice.empty() ? u"" : u"\n\n") + localText(pending.key);
        for (const std::string& file : pending.files) {
            notice += u"\n" + TAM::utf8ToUtf16(file);
        }
    }
    players->clearPendingNotice();
    return notice;
}

// ---- players --------------------------------------------------------------------------------

gPlayer_Solitaire* gGame::createPlayer(const std::u16string& typed) {
    std::u16string name = tidyName(typed);
    if (name.empty() || playerExists(name)) {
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
        // A set the card-face catalogue does not know would draw blank cards: the default.
        if (cardLook_.facesFile(p->counter(kPlayerFacesId)).empty()) {
            p->setCounter(kPlayerFacesId, 0);
        }
        p->loadFacesImage(cardLook_.facesFile(p->counter(kPlayerFacesId)));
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
    } else {
        // Nobody's trophies: every one shows locked.
        trophies()->resetAll();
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

} // namespace game
