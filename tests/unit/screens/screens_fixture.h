#pragma once
// The screens' test bench: the GUI bench with a window registry made by the game's factory
// and a screen host that records what the screens asked of the game.
#include "engine/graphics/font.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/string_table.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/progression/shop.h"
#include "game/progression/trophies.h"
#include "game/screens/screen_host.h"
#include "tests/unit/gui/gui_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace screens_test {

class RecordingHost : public game::gScreenHost {
public:
    const TAM::gStringTable* strings() const override { return &table; }
    TAM::gFontList* fonts() const override { return fontList; }
    void playSound(const std::string& name) override { log.push_back("sound " + name); }
    game::gPlayer_Solitaire* currentPlayer() const override { return current; }
    bool playerExists(const std::u16string& name) const override;
    game::gPlayer_Solitaire* createPlayer(const std::u16string& name) override;
    void setCurrentPlayer(game::gPlayer_Solitaire* player) override;
    void savePlayers() override { log.push_back("save players"); }
    void saveSettings() override { log.push_back("save settings"); }
    void showTitle() override;
    void levelCommand(const std::string& name) override { log.push_back("level " + name); }
    void quit() override { log.push_back("quit"); }
    std::u16string takeTitleNotice() override {
        std::u16string out;
        out.swap(notice);
        return out;
    }
    void tutorialScreenReady(const std::string& screen, int32_t step) override {
        log.push_back("tutorial " + screen + " " + std::to_string(step));
    }

    std::vector<std::u16string> playerNames() const override;
    game::gPlayer_Solitaire* findPlayer(const std::u16string& name) const override;
    bool removePlayer(const std::u16string& name) override;
    const game::gShopItem* shopItem(const std::string& name) const override {
        return shop.shopItem(current, name);
    }
    game::gTrophyManager* trophies() const override { return trophyList; }
    TAM::gEventHub* hub() const override { return events; }

    // Loads a string table from key/text pairs.
    void setStrings(const std::vector<std::pair<std::string, std::string>>& rows);
    std::vector<std::string> take();

    TAM::gStringTable table;
    TAM::gFontList* fontList = nullptr;
    TAM::gWindowManager* windows = nullptr;
    std::vector<std::unique_ptr<game::gPlayer_Solitaire>> players;
    game::gPlayer_Solitaire* current = nullptr;
    std::u16string notice;
    std::vector<std::string> log;
    game::gShopTable shop;
    game::gTrophyManager* trophyList = nullptr;
    TAM::gEventHub* events = nullptr;
};

// What the level screens are made with (install it with game::setPlayScreenHost): without
// one the factory makes them plain flow windows.
struct PlayHost : game::sgScreenHost {
    game::gPlayer_Solitaire* currentPlayer() override { return nullptr; }
    game::gLevelCatalogue& catalogue() override { return levels; }
    TAM::gWindowManager& windows() override { return *manager; }
    void showTitle() override {}
    bool startLevel(int32_t, int32_t, const std::string&) override { return false; }
    void levelCommand(const std::string&) override {}
    void playSound(const std::string&) override {}
    std::u16string text(const std::string& key) const override {
        return std::u16string(key.begin(), key.end());
    }
    void savePlayers() override {}

    game::gLevelCatalogue levels;
    TAM::gWindowManager* manager = nullptr;
};

class ScreensTest : public gui_test::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window file text: the document element with the attributes, a GUI layout inside.
    static std::string windowXml(const std::string& attributes, const std::string& gui = {},
                                 const std::string& extra = {});
    // Builds a window through the game's factory from an XML text (null when it makes none).
    TAM::G_WINDOW* make(const std::string& xml);
    // Registers the windows made from the texts with the registry.
    void registerAll(const std::vector<std::string>& texts);
    // Frames until no window of the registry is opening or closing.
    void settle();
    std::vector<std::string> shownNames() const;

    RecordingHost host;
    std::unique_ptr<TAM::gWindowManager> windows;

private:
    std::vector<std::unique_ptr<pugi::xml_document>> documents_;
};

} // namespace screens_test
