// The game object over the headless service: the display-mode decision, the option events'
// reactions, focus, the earned-trophy queue and the level-command prefix rule.
#include "engine/audio/sound_manager.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/window_manager.h"
#include "engine/service/app_window.h"
#include "engine/service/game_service.h"
#include "engine/service/headless_service.h"
#include "game/app/game.h"
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"
#include "game/progression/player_list.h"
#include "game/progression/player_solitaire.h"
#include "game/progression/trophies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The init callback for these tests: it ignores its argument and answers 1, the result SetUp then
// expects from init.
int32_t answerOne(int32_t) {
    return 1;
}

// A window that keeps the messages it was sent.
class RecordingWindow : public TAM::G_WINDOW_SIMPLE {
public:
    using G_WINDOW_SIMPLE::G_WINDOW_SIMPLE;
    // Only records and does not call the base, so a test sees the messages in the order they came,
    // each with its value.
    void onMessage(const std::string& key, int32_t value) override {
        messages.emplace_back(key, value);
    }
    std::vector<std::pair<std::string, int32_t>> messages;
};

// Builds the window from a node in memory. The document ends with this function, so the node is
// good only during construction. The raw pointer goes to registerWindow, and the tests never
// delete it themselves.
TAM::G_WINDOW* makeWindow(const char* name) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("window");
    root.append_attribute("_name") = name;
    root.append_attribute("_typeOpen") = 0;
    return new RecordingWindow(root);
}

// Gives each test a game with its singletons over a headless service, with a start folder and
// saves of its own in the temp directory. The service is initialised first and the singletons are
// created on it; TearDown goes the other way. Tests drive the game through game_, the event hub
// and the window registry, and read the results back from the service, the sound groups and the
// recorded messages.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("pinfall_game_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "Resources");
        std::ofstream(folder_ / "Resources" / "readme.txt") << "x";
        TAM::gHeadlessService::Options options;
        options.startFolder = folder_.string();
        options.userDataFolder = (folder_ / "saves").string();
        headless_ = std::make_unique<TAM::gHeadlessService>(options);
        // Set before init, so that init finds this callback in place.
        TAM::serviceCallbacks().onInit.set(answerOne);
        ASSERT_EQ(headless_->init("game test"), 1);
        ASSERT_TRUE(game::createSingletons({}));
        // Borrowed from the singletons: it must not be deleted here, nor used after
        // destroySingletons.
        game_ = game::theGame();

        // One sound in each of the two groups is enough: the tests read the groups' volumes and
        // play nothing.
        pugi::xml_document sounds;
        sounds.load_string("<sound><group name='sounds'><sound name='a' path='none a.ogg'/></group>"
                           "<group name='music'><sound name='b' path='none b.ogg'/></group>"
                           "</sound>");
        game::soundManager()->loadSounds(sounds.child("sound"));
        game::soundManager()->openGroup("sounds");
        game::soundManager()->openGroup("music");
    }

    void TearDown() override {
        // The singletons were created over the running service, so they go before it does.
        game::destroySingletons();
        headless_.reset();
        // With an error code remove_all reports a failure there and does not throw, so a leftover
        // file cannot fail the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Dereferences the group without a check, so it works only for the two groups SetUp loads. The
    // result is a factor from 0 to 1, while players keep percent.
    float volume(const char* group) { return game::soundManager()->group(group)->volume; }

    // Null when the name is empty or already used. The game keeps the player, so the pointer holds
    // only until removePlayer.
    game::gPlayer_Solitaire* addPlayer(const std::u16string& name) {
        return game_->createPlayer(name);
    }

    fs::path folder_;
    std::unique_ptr<TAM::gHeadlessService> headless_;
    game::gGame* game_ = nullptr;
};

// The rows lie around two limits. The side of the bars follows from comparing the shape with 4:3:
// 1920 * 3 = 5760 is more than 1080 * 4 = 4320, so left and right; 1280 * 3 = 3840 is less than
// 1024 * 4 = 4096, so top and bottom. As to size, 1024 x 768 still allows a window, while a width
// of 1000 or a height of 700 does not.
TEST(DisplayMode, BarFlagsAndForcedFullScreen) {
    struct Case {
        int32_t w, h;
        bool fullscreen;
        // The full-screen state expected in the end, whether forced or asked for: 1600 x 1200 is
        // large enough and is true only because the row asks for it.
        bool forced, leftRight, topBottom;
    } cases[] = {
        {1920, 1080, false, false, true, false}, // 16:9: bars left and right
        {1280, 1024, false, false, false, true}, // 5:4: bars top and bottom
        {1024, 768, false, false, true, false},  // exactly 4:3 counts as left and right
        {1600, 1200, true, true, true, false},   // 4:3, already full screen
        {800, 600, false, true, true, false},    // too small: full screen is forced
        {1366, 700, false, true, true, false},   // too low in one direction is enough
        {1000, 1200, false, true, false, true},
    };
    for (const Case& c : cases) {
        game::gDisplayDecision d = game::decideDisplay(c.w, c.h, c.fullscreen);
        EXPECT_EQ(d.fullscreen, c.forced) << c.w << "x" << c.h;
        EXPECT_EQ(d.bars.leftRight, c.leftRight) << c.w << "x" << c.h;
        EXPECT_EQ(d.bars.topBottom, c.topBottom) << c.w << "x" << c.h;
    }
}

// The decision is written back: a window was asked for, but after the event the setting itself
// reads true.
TEST_F(GameTest, ASmallDesktopForcesFullScreenAndTheSettingKeepsIt) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    service->desktopWidth = 800;
    service->desktopHeight = 600;
    game_->setSettingBool("fullscreen", false);
    game::eventHub()->raise(game::OPTION_EVENT_FULLSCREEN);
    EXPECT_TRUE(game_->settingBool("fullscreen"));
    EXPECT_TRUE(service->fullScreen);
    EXPECT_TRUE(service->stretch);
    EXPECT_TRUE(game_->bars().leftRight);

    service->desktopWidth = 1280;
    service->desktopHeight = 1024;
    // The first half left the setting true, so it has to be cleared again; otherwise this desktop,
    // large enough for a window, would stay in full screen by request.
    game_->setSettingBool("fullscreen", false);
    game::eventHub()->raise(game::OPTION_EVENT_FULLSCREEN);
    EXPECT_FALSE(service->fullScreen);
    EXPECT_TRUE(game_->bars().topBottom);
    EXPECT_FALSE(game_->bars().leftRight);
}

TEST_F(GameTest, OptionEventsTakeThePlayersValuesOrTheTemplates) {
    // No player: the template's volumes.
    game::eventHub()->raise(game::OPTION_EVENT_SOUND_VOLUME);
    game::eventHub()->raise(game::OPTION_EVENT_MUSIC_VOLUME);
    EXPECT_FLOAT_EQ(volume("sounds"), game_->defaultPlayer().soundVolume() / 100.0f);
    EXPECT_FLOAT_EQ(volume("music"), game_->defaultPlayer().musicVolume() / 100.0f);

    game::gPlayer_Solitaire* player = addPlayer(u"Åsa");
    ASSERT_NE(player, nullptr);
    player->setSoundVolume(30.0f);
    player->setMusicVolume(55.0f);
    player->setCounter(game::kPlayerBackId, 7);
    player->setGameCursor(false);
    // Selecting a player applies the volumes, the card back and the cursor at once; no option
    // event is raised here.
    game_->setCurrentPlayer(player);
    EXPECT_EQ(game::currentPlayer(), player);
    EXPECT_FLOAT_EQ(volume("sounds"), 0.30f);
    EXPECT_FLOAT_EQ(volume("music"), 0.55f);
    EXPECT_EQ(game_->cardLook().backId, 7);
    // game_cursor false: the system cursor shows.
    EXPECT_TRUE(TAM::g_appWindow->systemCursorVisible);

    player->setGameCursor(true);
    game::eventHub()->raise(game::OPTION_EVENT_GAME_CURSOR);
    EXPECT_FALSE(TAM::g_appWindow->systemCursorVisible);
    // Changing a value on the player is only half of it: the event makes the game take it over
    // into the card look.
    player->setCounter(game::kPlayerBackId, 3);
    game::eventHub()->raise(game::OPTION_EVENT_BACK);
    EXPECT_EQ(game_->cardLook().backId, 3);

    // Without a player the game cursor is on whatever the template says.
    game_->setCurrentPlayer(nullptr);
    EXPECT_FALSE(TAM::g_appWindow->systemCursorVisible);
}

// Losing focus sets both groups to 0, and gaining it sets them anew from the current player's
// percent values, or from a fixed 80 when there is none.
TEST_F(GameTest, FocusSilencesAndRestoresInPercent) {
    game_->focusLost();
    EXPECT_FLOAT_EQ(volume("sounds"), 0.0f);
    EXPECT_FLOAT_EQ(volume("music"), 0.0f);
    game_->focusGained();
    // No player: 80 percent, not 0.8 percent.
    EXPECT_FLOAT_EQ(volume("sounds"), 0.80f);
    EXPECT_FLOAT_EQ(volume("music"), 0.80f);

    game::gPlayer_Solitaire* player = addPlayer(u"Bo");
    player->setSoundVolume(20.0f);
    player->setMusicVolume(40.0f);
    game_->setCurrentPlayer(player);
    // The silence must not be written into the player: 20 and 40 survive the round trip and come
    // back as 0.20 and 0.40.
    game_->focusLost();
    game_->focusGained();
    EXPECT_FLOAT_EQ(volume("sounds"), 0.20f);
    EXPECT_FLOAT_EQ(volume("music"), 0.40f);
}

// awardTrophy pays and queues at once, while update hands out at most one notice at a time, taking
// from the back of the queue because new trophies enter at the front.
TEST_F(GameTest, EarnedTrophiesShowFirstEarnedFirstOneAtATime) {
    pugi::xml_document table;
    table.load_string("<trophies>"
                      "<trophy name='first' bonus='10'><condition value_type='int' value='1' "
                      "operator='&gt;='/></trophy>"
                      "<trophy name='second' bonus='20'><condition value_type='int' value='1' "
                      "operator='&gt;='/></trophy>"
                      "</trophies>");
    ASSERT_TRUE(game::trophyManager()->load(table.document_element()));
    TAM::G_WINDOW* window = makeWindow("trophy_get");
    game::windowRegistry()->registerWindow(window);
    // The cast holds because makeWindow creates nothing but RecordingWindow.
    auto* notice = static_cast<RecordingWindow*>(window);

    game::gPlayer_Solitaire* player = addPlayer(u"Cy");
    game_->setCurrentPlayer(player);
    int32_t money = player->money();
    // Both in the same frame; the second one earned goes to the front of the queue.
    game_->awardTrophy("first", 1);
    game_->awardTrophy("second", 1);
    // Both bonuses, 10 + 20, are paid on earning, before any notice has been shown.
    EXPECT_EQ(player->money(), money + 30);
    ASSERT_EQ(game_->earnedTrophies().size(), 2u);

    game_->update();
    ASSERT_EQ(notice->messages.size(), 1u);
    EXPECT_EQ(notice->messages[0].first, "set_trophy");
    // The message carries the trophy's index in the manager, not its name, so the name is looked
    // up through at().
    EXPECT_EQ(game::trophyManager()->at(notice->messages[0].second)->name(), "first");
    EXPECT_TRUE(window->isShown());

    // While the notice is up the next one waits.
    game_->update();
    EXPECT_EQ(notice->messages.size(), 1u);

    // Hiding the notice makes room for the next one, which must be up within two updates. The
    // queue is empty once that last trophy has been handed over, not when its window closes.
    game::windowRegistry()->hide("trophy_get", true);
    game_->update();
    game_->update();
    ASSERT_EQ(notice->messages.size(), 2u);
    EXPECT_EQ(game::trophyManager()->at(notice->messages[1].second)->name(), "second");
    EXPECT_TRUE(game_->earnedTrophies().empty());
}

// The tenth frame's score notice queues in the same frame as two trophies: each trophy is
// shown once, in the order earned, after the score notice.
TEST_F(GameTest, TrophyNoticesQueuedBehindTheScoreAreEachShownOnce) {
    pugi::xml_document table;
    table.load_string("<trophies>"
                      "<trophy name='strike' bonus='10'><condition value_type='int' value='1' "
                      "operator='&gt;='/></trophy>"
                      "<trophy name='perfect' bonus='20'><condition value_type='int' value='1' "
                      "operator='&gt;='/></trophy>"
                      "</trophies>");
    ASSERT_TRUE(game::trophyManager()->load(table.document_element()));
    game::windowRegistry()->registerWindow(makeWindow("gameplay_score"));
    TAM::G_WINDOW* window = makeWindow("trophy_get");
    game::windowRegistry()->registerWindow(window);
    auto* notice = static_cast<RecordingWindow*>(window);
    game_->setCurrentPlayer(addPlayer(u"Eve"));

    // The score notice is queued first, so the trophy window has to wait behind it.
    game::windowRegistry()->queue("gameplay_score", true);
    game_->awardTrophy("strike", 1);
    game_->awardTrophy("perfect", 1);
    // Over several frames only "strike" may be sent, though its window is not shown yet. A check
    // for a visible window alone would send "perfect" to the same waiting window and replace
    // "strike" before it was seen.
    for (int frame = 0; frame < 4; ++frame) {
        game_->update();
    }
    ASSERT_EQ(notice->messages.size(), 1u);
    EXPECT_EQ(game::trophyManager()->at(notice->messages[0].second)->name(), "strike");
    EXPECT_FALSE(window->isShown());

    std::vector<std::string> shown;
    // Round 0 closes the score and brings up "strike", round 1 closes that and brings up
    // "perfect", and round 2 closes the last and must bring up nothing. A trophy shown twice would
    // add a third name.
    for (int round = 0; round < 3; ++round) {
        game::windowRegistry()->hide(round == 0 ? "gameplay_score" : "trophy_get", true);
        game_->update();
        game_->update();
        if (window->isShown()) {
            shown.push_back(game::trophyManager()->at(notice->messages.back().second)->name());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"strike", "perfect"}));
    EXPECT_EQ(notice->messages.size(), 2u);
    EXPECT_TRUE(game_->earnedTrophies().empty());
}

// The cups' conditions are flags: the scene's 1 earns the cup, pays its bonus once, and a
// later selection of the player neither takes it away nor pays again.
TEST_F(GameTest, ACupReachedInPlayIsAnnouncedAndPaidOnce) {
    pugi::xml_document table;
    table.load_string("<trophies><trophy name='tr_junior_cup' bonus='1000'><condition "
                      "value_type='bool' value='true' operator='=='/></trophy></trophies>");
    ASSERT_TRUE(game::trophyManager()->load(table.document_element()));
    game::gPlayer_Solitaire* player = addPlayer(u"Flo");
    game_->setCurrentPlayer(player);
    // Read after the selection, so that the sum below counts only what awardTrophy pays.
    int32_t money = player->money();

    // No packs: the selection has already flagged the cup from the player's values, silently.
    ASSERT_TRUE(game::trophyManager()->find("tr_junior_cup")->earned());
    // A 0 reports that the condition is not met now: it queues nothing and leaves an earned cup
    // earned.
    game_->awardTrophy("tr_junior_cup", 0);
    EXPECT_TRUE(game_->earnedTrophies().empty());
    EXPECT_TRUE(game::trophyManager()->find("tr_junior_cup")->earned()) << "a 0 took the flag";
    // earned() was already true, yet this 1 still queues the cup and pays 1000, so the payment
    // does not hang on that flag. What stays with the player is the earned counter, now 1.
    game_->awardTrophy("tr_junior_cup", 1);
    ASSERT_EQ(game_->earnedTrophies().size(), 1u);
    EXPECT_EQ(game_->earnedTrophies().front()->name(), "tr_junior_cup");
    EXPECT_EQ(player->money(), money + 1000);
    EXPECT_EQ(player->counter(game::earnedCounterName("tr_junior_cup")), 1);

    game_->awardTrophy("tr_junior_cup", 1);
    // Selecting nobody and then the same player again loads the trophies' state anew. The money
    // and the single queued notice must stay as they were; no update runs here, so the notice is
    // still waiting.
    game_->setCurrentPlayer(nullptr);
    game_->setCurrentPlayer(player);
    game_->awardTrophy("tr_junior_cup", 1);
    EXPECT_EQ(player->money(), money + 1000);
    EXPECT_EQ(game_->earnedTrophies().size(), 1u);
    EXPECT_TRUE(game::trophyManager()->find("tr_junior_cup")->earned());
}

TEST_F(GameTest, LevelCommandsNeedTheExactPrefix) {
    game_->createScene();
    ASSERT_NE(game_->gameplay(), nullptr);
    game::sgGameplay& scene = *game_->gameplay();
    // The rows run in order on one scene, so pauses is a running total: two exact commands bring
    // it to 2, the near misses leave it there, and level_resume takes it down to 1. The order of
    // the rows therefore matters.
    struct Case {
        const char* name;
        int32_t pauses;
    } cases[] = {
        {"level_pause", 1},  {"level_pause", 2},  {"Level_pause", 2},
        {"levelpause", 2},   {"level", 2},        {"", 2},
        {"xlevel_pause", 2}, {"level_resume", 1},
    };
    for (const Case& c : cases) {
        game_->levelCommand(c.name);
        EXPECT_EQ(scene.pauseCount, c.pauses) << '"' << c.name << '"';
    }
}

TEST_F(GameTest, MinimisingPausesALevelInPlayAsItsPauseButtonDoes) {
    game_->createScene();
    ASSERT_NE(game_->gameplay(), nullptr);
    game::sgGameplay& scene = *game_->gameplay();
    // The board's active flag decides whether a level counts as in play; the scene alone is not
    // enough.
    scene.board().active = false;
    game_->windowMinimized();
    EXPECT_EQ(scene.pauseCount, 0) << "no level in play: nothing to pause";
    scene.board().active = true;
    game_->windowMinimized();
    EXPECT_EQ(scene.pauseCount, 1);
    // Minimised again while paused: one pause, which the pause window's Resume ends.
    game_->windowMinimized();
    // Unlike level_pause, which counts up with each call, minimising adds nothing to a running
    // pause. With a count of 2 the single resume below would leave the level paused.
    EXPECT_EQ(scene.pauseCount, 1);
    game_->levelCommand("level_resume");
    EXPECT_EQ(scene.pauseCount, 0);
}

TEST_F(GameTest, TheDisplayKeysSwitchTheModeAndTheSetting) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    // A desktop large enough for a window is needed here: on a small one full screen is forced,
    // and the second toggle could not leave it.
    service->desktopWidth = 1920;
    service->desktopHeight = 1080;
    game_->setSettingBool("fullscreen", false);
    game_->toggleFullscreen();
    EXPECT_TRUE(game_->settingBool("fullscreen"));
    EXPECT_TRUE(service->fullScreen);
    game_->toggleFullscreen();
    EXPECT_FALSE(game_->settingBool("fullscreen"));
    EXPECT_FALSE(service->fullScreen);
}

// Deleting the current player leaves none, and nothing keeps the freed profile: a counter
// changed afterwards, or the tutorial asking for its player, must not reach it.
TEST_F(GameTest, DeletingTheCurrentPlayerLetsGoOfItEverywhere) {
    pugi::xml_document table;
    table.load_string("<trophies><trophy name='tr_slots' bonus='10'><condition value_type='int' "
                      "value='3' operator='&gt;='/></trophy></trophies>");
    ASSERT_TRUE(game::trophyManager()->load(table.document_element()));
    game::gPlayer_Solitaire* ann = addPlayer(u"Ann");
    game::gPlayer_Solitaire* bob = addPlayer(u"Bob");
    ASSERT_NE(bob, nullptr);
    // Set before the selection, which reads the player's earned counters into the trophies; that
    // is how the trophy is earned although no count of 3 was ever reached.
    ann->setCounter(game::earnedCounterName("tr_slots"), 1);
    game_->setCurrentPlayer(ann);
    ASSERT_TRUE(game::trophyManager()->find("tr_slots")->earned());
    // An unknown name is refused and leaves the current player selected.
    EXPECT_FALSE(game_->removePlayer(u"Nobody"));
    EXPECT_TRUE(game_->removePlayer(u"Ann"));
    EXPECT_EQ(game_->currentPlayer(), nullptr);
    // The trophy room, opened with nobody selected, shows every trophy locked.
    EXPECT_FALSE(game::trophyManager()->find("tr_slots")->earned());
    EXPECT_EQ(game::playerList()->find(u"Ann"), nullptr);
    EXPECT_EQ(game::gameTutorial()->player(), nullptr);
    EXPECT_EQ(game_->playerNames(), (std::vector<std::u16string>{u"Bob"}));
    game_->setCurrentPlayer(bob);
    // Ann is gone by now, so the change must land on Bob alone: the game's counter reads the
    // current player and has to agree with his money.
    bob->addCounter(game::kPlayerMoney, 5);
    EXPECT_EQ(game_->counter(game::kPlayerMoney), bob->money());
    // Another player than the current one goes without touching the current one.
    addPlayer(u"Cy");
    EXPECT_TRUE(game_->removePlayer(u"Cy"));
    EXPECT_EQ(game_->currentPlayer(), bob);
}

// A refused name gives null and adds nothing, which is why the list still holds one player after
// three attempts.
TEST_F(GameTest, CreatePlayerRefusesEmptyAndUsedNames) {
    EXPECT_EQ(addPlayer(u""), nullptr);
    game::gPlayer_Solitaire* first = addPlayer(u"Dana");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(addPlayer(u"Dana"), nullptr);
    EXPECT_EQ(game::playerList()->size(), 1u);
    // The first player added becomes the list's current one.
    EXPECT_EQ(game::playerList()->current(), first);
}

// The tutorial follows the current player (and lets go of it with no player, since a deleted
// player must not be kept), and the screens' steps reach it through the game.
TEST_F(GameTest, TheTutorialFollowsTheCurrentPlayerAndTheScreens) {
    // The tutorial is one shared object, so the calls made through the game below can be checked
    // on it directly.
    game::TC_TUTORIAL* tutorial = game::gameTutorial();
    ASSERT_NE(tutorial, nullptr);
    pugi::xml_document steps;
    ASSERT_TRUE(steps.load_string("<tutorial><step type='mode'/><step type='packs'/></tutorial>"));
    ASSERT_TRUE(tutorial->load(steps.document_element()));

    game::gPlayer_Solitaire* dana = addPlayer(u"Dana");
    ASSERT_NE(dana, nullptr);
    game_->setCurrentPlayer(dana);
    EXPECT_EQ(tutorial->player(), dana);
    // The mode screen being ready starts the matching step, number 0, without a call to
    // tutorialStart.
    game_->tutorialScreenReady("mode_select", 0);
    EXPECT_EQ(game_->tutorialCurrentIndex(), 0);
    game_->tutorialStepDone();
    game_->tutorialStart(1);
    EXPECT_EQ(game_->tutorialCurrentIndex(), 1);
    game_->tutorialStop();
    // An index of -1 means that no step is running.
    EXPECT_EQ(game_->tutorialCurrentIndex(), -1);

    game_->setCurrentPlayer(nullptr);
    EXPECT_EQ(tutorial->player(), nullptr);
    // Step 0 exists and started before, so only the missing player can keep it from starting now.
    game_->tutorialStart(0);
    EXPECT_EQ(game_->tutorialCurrentIndex(), -1) << "no player, no step";
}

} // namespace
