#pragma once
// The game's menu windows without the game: the window set, the string table of the chosen
// language, the fonts and sounds, and behind them what the windows ask the game for — the
// trophies, the shop, the packs and their levels, and a sample player who has played a few
// frames and earned a few trophies, so that every window shows its texts filled and both the
// earned and the locked look of what a player collects. Nothing is ever saved.
#include "engine/graphics/font.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/string_table.h"
#include "game/gameplay/card_sheet.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_list.h"
#include "game/progression/player_solitaire.h"
#include "game/progression/shop.h"
#include "game/progression/trophies.h"
#include "game/screens/screen_host.h"

#include <memory>
#include <string>
#include <vector>

namespace TAM {
class gDataFolders;
class TC_SOUND_MANAGER;
} // namespace TAM

namespace game {

class gScreensPreview : public gScreenHost, public sgScreenHost {
public:
    gScreensPreview();
    ~gScreensPreview() override;
    gScreensPreview(const gScreensPreview&) = delete;
    gScreensPreview& operator=(const gScreensPreview&) = delete;

    // Reads everything through the service's repository and installs itself as the screens'
    // hosts. False, with the reason in error, when the data is not there.
    bool load(std::string& error);
    // Shows the windows named in the list (separated by commas) over the menu backdrop; an
    // empty list shows the title screens. Answers the names that are no window.
    std::vector<std::string> show(const std::string& names);
    // Takes the hosts out and lets go of what was read.
    void unload();

    void update();
    void render();
    void keyDown(int32_t key);
    void keyUp(int32_t key);
    void mouseMove();

    // -- both hosts --
    void playSound(const std::string& name) override;
    void showTitle() override;
    void levelCommand(const std::string& name) override;
    void savePlayers() override {}

    // -- the menu screens' host --
    const TAM::gStringTable* strings() const override { return &table_; }
    TAM::gFontList* fonts() const override { return const_cast<TAM::gFontList*>(&fontList_); }
    gPlayer_Solitaire* currentPlayer() const override { return players_.current(); }
    bool playerExists(const std::u16string& name) const override;
    // The first face set with the sample player's back, as a new player's board has them.
    const sgCardSheet* cardSheet() const override { return &cardLook_; }
    gPlayer_Solitaire* createPlayer(const std::u16string& name) override;
    void setCurrentPlayer(gPlayer_Solitaire* player) override;
    void saveSettings() override {}
    void quit() override;
    std::vector<std::u16string> playerNames() const override { return players_.names(); }
    gPlayer_Solitaire* findPlayer(const std::u16string& name) const override;
    bool removePlayer(const std::u16string& name) override;
    const gShopItem* shopItem(const std::string& name) const override;
    gTrophyManager* trophies() const override { return const_cast<gTrophyManager*>(&trophies_); }

    // -- the pack and level screens' host --
    gPlayer_Solitaire* currentPlayer() override { return players_.current(); }
    gLevelCatalogue& catalogue() override { return catalogue_; }
    TAM::gWindowManager& windows() override { return *windows_; }
    bool startLevel(int32_t pack, int32_t level, const std::string& levelName) override;
    std::u16string text(const std::string& key) const override { return table_.wideText(key); }

private:
    bool readSampleData(std::string& error);
    void makeSamplePlayer();
    // Shows the score notice of one of the sample frames, and the next when it has closed.
    void queueScoreNotice(size_t frame);

    std::unique_ptr<TAM::gDataFolders> folders_;
    TAM::gStringTable table_;
    TAM::gFontList fontList_;
    std::unique_ptr<TAM::TC_SOUND_MANAGER> sounds_;
    std::unique_ptr<TAM::gWindowManager> windows_;
    gTrophyManager trophies_;
    gShopTable shop_;
    gLevelCatalogue catalogue_;
    gPlayer_Solitaire template_;
    gPlayerList players_;
    bool packsLoaded_ = false;
    sgCardSheet cardLook_;
    TAM::TS_TEXTURE* facesImage_ = nullptr;
};

} // namespace game
