#pragma once
// The gameplay host of the level tool and the gameplay tests: one player (read from a player
// file or the game's default), one pack of ten levels whose first level is the one being
// played, the progression rules of the level catalogue, and no windows: what the scene would
// show is kept as notices.
#include "engine/core/events.h"
#include "game/gameplay/gameplay_host.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace level_tool {

struct Notice {
    bool isResult = false;
    int32_t result = 0;
    int32_t pins = 0;
    std::u16string text;
};

class ToolHost : public game::sgGameplayHost, public game::sgCounterStore {
public:
    // The pack every tool level belongs to.
    static constexpr const char* kPackName = "pinfall-level";
    static constexpr int32_t kPackLevels = 10;

    explicit ToolHost(TAM::gEventHub& hub);
    ~ToolHost() override;

    // Takes the player; the current level becomes levelIndex of the tool's pack, whose record
    // the player gets when it has none.
    void setPlayer(std::unique_ptr<game::gPlayer_Solitaire> player, int32_t levelIndex = 0);
    game::gPlayer_Solitaire& player() { return *player_; }
    game::gLevelCatalogue& catalogue() { return catalogue_; }
    void setBowling(bool bowling) { bowling_ = bowling; }
    // The game's texts (strings.xml of one language); without them a text shows its key.
    bool loadStrings(const std::string& file);

    // Windows that finished hiding run their closing callbacks here (once per frame).
    void runClosedWindows();

    // What the scene showed and asked for since the last take.
    std::vector<Notice> takeNotices() { return std::exchange(notices_, {}); }
    std::vector<std::pair<std::string, int32_t>> trophyChecks;
    std::vector<std::string> openedWindows;
    int32_t saves = 0;
    int32_t levelStarts = 0;

    // sgCounterStore
    int32_t counter(const std::string& name) const override;
    void setCounter(const std::string& name, int32_t value) override;

    // sgGameplayHost
    bool openLevelFile(const std::string& path, pugi::xml_document& document) override;
    game::gPlayer_Solitaire* currentPlayer() override { return player_.get(); }
    game::sgCounterStore* counters() override { return player_ ? this : nullptr; }
    bool passedTutorial() const override;
    int32_t currentPackIndex() const override { return 0; }
    int32_t currentLevelIndex() const override { return catalogue_.currentLevelIndex(); }
    int32_t currentPackLevelCount() const override { return kPackLevels; }
    std::u16string currentPackName() const override { return u"pinfall-level"; }
    std::vector<int32_t>* currentLevelRecord() override;
    std::vector<std::vector<int32_t>> currentPackSheet() override;
    bool bowlingEdition() const override { return bowling_; }
    void levelWon() override;
    void savePlayers() override { ++saves; }
    void saveSettings() override {}
    int32_t perfectPacks(int32_t minimum, int32_t difficulty) const override;
    bool allPacksReached(int32_t difficulty) const override;
    void awardTrophy(const std::string& name, int32_t value) override;
    void showScoreResult(int32_t result, int32_t specials, std::function<void()> onClosed) override;
    void showScoreMessage(const std::u16string& text) override;
    void showFinish(int32_t result, int32_t specials, const std::u16string& rollText,
                    const std::u16string& recordText, bool hasRecord) override;
    void openWindow(const std::string& name) override { openedWindows.push_back(name); }
    void closeWindow(const std::string&) override {}
    void goToMainMenu() override { openedWindows.push_back("main_menu"); }
    void startLevel(int32_t) override { ++levelStarts; }
    void playSound(const std::string&) override {}
    std::u16string text(const std::string& key) const override;
    game::sgTutorialLink* tutorial() override { return tutorial_; }
    // The tutorial the scene talks to (not owned); none by default.
    void setTutorial(game::sgTutorialLink* tutorial) { tutorial_ = tutorial; }

private:
    static void onCounterChanged(void* self, const std::string& key, TAM::gAny& value);

    TAM::gEventHub& hub_;
    std::unique_ptr<game::gPlayer_Solitaire> player_;
    game::gLevelCatalogue catalogue_;
    bool bowling_ = true;
    std::vector<Notice> notices_;
    std::map<std::string, std::string> strings_;
    std::vector<std::function<void()>> closing_;
    game::sgTutorialLink* tutorial_ = nullptr;
};

} // namespace level_tool
