// The menu screens' host over the game object, until the game object answers for them
// itself: every call goes to the game's singletons.
#include "engine/resources/string_table.h"
#include "game/app/game.h"
#include "game/app/player_list.h"
#include "game/screens/screen_host.h"

namespace game {

namespace {

// Keeps no state: each call looks up the game, player or player list afresh, so building the host
// needs none of them. Without a game object the commands do nothing and createPlayer returns null.
class gGameScreenHost : public gScreenHost {
public:
    const TAM::gStringTable* strings() const override { return stringTable(); }
    TAM::gFontList* fonts() const override { return fontList(); }
    void playSound(const std::string& name) override {
        if (gGame* g = theGame()) {
            g->playSound(name);
        }
    }
    // The game:: prefix matters: inside the class the plain name finds this method, which would
    // then call itself without end.
    gPlayer_Solitaire* currentPlayer() const override { return game::currentPlayer(); }
    bool playerExists(const std::u16string& name) const override {
        return playerList() != nullptr && playerList()->find(name) != nullptr;
    }
    gPlayer_Solitaire* createPlayer(const std::u16string& name) override {
        return theGame() != nullptr ? theGame()->createPlayer(name) : nullptr;
    }
    void setCurrentPlayer(gPlayer_Solitaire* player) override {
        if (gGame* g = theGame()) {
            g->setCurrentPlayer(player);
        }
    }
    void savePlayers() override {
        if (gGame* g = theGame()) {
            g->savePlayers();
        }
    }
    void saveSettings() override {
        if (gGame* g = theGame()) {
            g->saveSettings();
        }
    }
    void showTitle() override {
        if (gGame* g = theGame()) {
            g->showTitle();
        }
    }
    void levelCommand(const std::string& name) override {
        if (gGame* g = theGame()) {
            g->levelCommand(name);
        }
    }
    // Hands the pending notice over: key and file name are both read before clearPendingNotice,
    // and an empty key means there is nothing to show.
    std::u16string takeTitleNotice() override {
        gPlayerList* players = playerList();
        if (players == nullptr || players->pendingNoticeKey().empty()) {
            return {};
        }
        std::u16string text = localText(players->pendingNoticeKey());
        text += u"\n" + TAM::utf8ToUtf16(players->pendingNoticeFile());
        players->clearPendingNotice();
        return text;
    }
    void quit() override {
        if (gGame* g = theGame()) {
            g->quit();
        }
    }
};

} // namespace

void installGameScreenHost() {
    // A local static is built on the first call and lives until the program exits, so the pointer
    // given to setScreenHost stays good; calling again installs the same object.
    static gGameScreenHost host;
    setScreenHost(&host);
}

} // namespace game
