// The options, the pause menu and the credits: every control shows its change at once through
// the option events, the card-look pagers behave as radio groups, OK saves, Cancel puts back
// all that changed, full screen is not offered on a small desktop, every back and a preview of
// the chosen look are drawn from the board's card sheet, and the pause menu's
// commands reach the level only once it has closed.
#include "engine/gui/checkbox.h"
#include "engine/gui/slider.h"
#include "game/gameplay/card_sheet.h"
#include "game/screens/window_options.h"
#include "game/screens/window_pause.h"
#include "tests/unit/screens/screens_fixture.h"

#include <algorithm>

using namespace TAM;
using screens_test::ScreensTest;

namespace {

class OptionsHost : public screens_test::RecordingHost {
public:
    void raiseOptionEvent(int32_t id) override {
        log.push_back("event " + std::to_string(id));
        events.push_back(id);
        // As the game does, the board's sheet takes the back the player now has.
        if (id == 6 && current != nullptr) {
            sheet.setBackId(current->counter(game::kPlayerBackId));
        }
    }
    bool fullscreenSetting() const override { return fullscreen; }
    void setFullscreenSetting(bool value) override { fullscreen = value; }
    int32_t desktopWidth() const override { return desktopW; }
    int32_t desktopHeight() const override { return desktopH; }
    const game::sgCardSheet* cardSheet() const override { return withSheet ? &sheet : nullptr; }
    void setCurrentPlayer(game::gPlayer_Solitaire* player) override {
        RecordingHost::setCurrentPlayer(player);
        // The game object re-raises every option event for the player it makes current.
        for (int32_t id : {2, 3, 6, 7, 4, 5}) {
            raiseOptionEvent(id);
        }
    }

    bool fullscreen = false;
    int32_t desktopW = 1920;
    int32_t desktopH = 1080;
    std::vector<int32_t> events;
    // The stand-in sheet: every frame has its place, no picture is needed.
    game::sgCardSheet sheet;
    bool withSheet = true;
};

// Where the widgets sit, relative to the middle of the 1024 x 768 picture.
constexpr int kSoundY = -200;
constexpr int kMusicY = -150;
constexpr int kBoxesY = -100;
constexpr int kButtonsY = 250;

class OptionsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        optionsHost.setStrings({{"x", "x"}});
        optionsHost.windows = windows.get();
        game::setScreenHost(&optionsHost);
        writePicture("track.png", 420, 20);
        writePicture("runner.png", 10, 20);
        writePicture("check.png", 100, 20);
        writeText("faces.xml",
                  R"(<gPages cols="3" rows="1" interval_x="20" interval_y="0" turn_type="MOMENTAL">
            <item checkbox="check.png"/><item checkbox="check.png"/><item checkbox="check.png"/></gPages>)");
        writeText(
            "backs.xml",
            R"(<gPages cols="4" rows="1" interval_x="40" interval_y="0" turn_type="MOMENTAL" picture_x="-70" picture_scale="0.25">
            <item checkbox="check.png" back="0"/><item checkbox="check.png" back="1"/><item checkbox="check.png" back="2"/><item checkbox="check.png" back="3"/></gPages>)");
        auto at = [](int x, int y) {
            return "<POSITION>" + std::to_string(x) + " " + std::to_string(y) + "</POSITION>";
        };
        std::string gui =
            R"(<SIMPLESLIDER ID="9" PROGRESS="track.png" RUNNER="runner.png">)" + at(0, kSoundY) +
            R"(</SIMPLESLIDER><SIMPLESLIDER ID="10" PROGRESS="track.png" RUNNER="runner.png">)" +
            at(0, kMusicY) + R"(</SIMPLESLIDER><CHECKBOX ID="8" TEXTURE="check.png">)" +
            at(-200, kBoxesY) + R"(</CHECKBOX><CHECKBOX ID="7" TEXTURE="check.png">)" +
            at(200, kBoxesY) +
            R"(</CHECKBOX><WLABEL ID="11" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="x"/>)" +
            R"(<BUTTON5 ID="3" TEXTURE="btn.png">)" + at(-250, kButtonsY) +
            R"(</BUTTON5><BUTTON5 ID="4" TEXTURE="btn.png">)" + at(0, kButtonsY) +
            R"(</BUTTON5><BUTTON5 ID="6" TEXTURE="btn.png">)" + at(250, kButtonsY) + "</BUTTON5>";
        registerAll(
            {windowXml(
                 R"(_type="SG_WINDOW_OPTIONS" _name="options" _modal="1")", gui,
                 R"(<gPages file="faces.xml" pos_x="0" pos_y="0"/><gPages file="backs.xml" pos_x="0" pos_y="100"/>)"
                 R"(<cardPreview><face value="51" pos_x="300" pos_y="0"/><back pos_x="300" pos_y="150"/></cardPreview>)"),
             windowXml(
                 R"(_type="SG_WINDOW_CREDITS" _name="credits" _layer="5")",
                 R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 300</POSITION></BUTTON5>)")});
        options = static_cast<game::SG_WINDOW_OPTIONS*>(windows->find("options"));

        auto player = std::make_unique<game::gPlayer_Solitaire>();
        player->setName(u"Ann");
        player->setSoundVolume(20.0f);
        player->setMusicVolume(70.0f);
        player->setGameCursor(true);
        player->setCounter(game::kPlayerFacesId, 1);
        player->setCounter(game::kPlayerBackId, 2);
        ann = player.get();
        optionsHost.sheet.setBackId(2);
        optionsHost.players.push_back(std::move(player));
        optionsHost.current = ann;
    }

    void open() {
        windows->show("options", false);
        settle();
        // Both records are emptied, since an event sits in the log and in events. Whatever a test
        // finds afterwards comes from its own actions.
        optionsHost.take();
        optionsHost.events.clear();
    }
    TC_GUI_SIMPLE_SLIDER* slider(int32_t id) {
        return static_cast<TC_GUI_SIMPLE_SLIDER*>(options->gui().find(id));
    }
    TC_GUI_CHECKBOX5* box(int32_t id) {
        return static_cast<TC_GUI_CHECKBOX5*>(options->gui().find(id));
    }
    // Drags the runner of a slider from where it stands to a value, a few moves on the way.
    void drag(int32_t id, float to) {
        TC_GUI_SIMPLE_SLIDER* s = slider(id);
        // The runner's way is centred on the slider, so the value 0 lies half the travel to the
        // left. With a travel of 400 around x = 512, left is 312 and a value of 0.5 leads to 312 +
        // 200 = 512.
        float left = s->transform.world().position.x - s->travel() / 2;
        int y = static_cast<int>(s->transform.world().position.y);
        // The drag has to begin on the runner itself, wherever the current value has put it, not
        // at the slider's middle.
        int from = static_cast<int>(s->runnerTransform().world().position.x);
        int target = static_cast<int>(left + s->travel() * to);
        moveTo(from, y);
        // Each change of the pointer gets a frame of its own, so the window sees the hover, the
        // press, every move and the release one after the other.
        frame();
        press();
        frame();
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing keeps the rounding from adding up, and the fourth step
            // lands exactly on the target. From 430 to 512 the stops are 450, 471, 491 and 512.
            moveTo(from + (target - from) * step / 4, y);
            frame();
        }
        release();
        frame();
    }
    // A click in the middle of a check box of a pager.
    void clickChoice(game::gOptionsPages* pages, size_t index) {
        // The place is read from the laid-out item, so this keeps working when the columns or gaps
        // of the pager change. It needs the window to be open and settled.
        const TS_TRANSFORM3 world = pages->item(index)->transform.world();
        clickAt(static_cast<int>(world.position.x), static_cast<int>(world.position.y));
    }
    void clickBox(int x) { clickAt(512 + x, 384 + kBoxesY); }
    void clickButton(int x) { clickAt(512 + x, 384 + kButtonsY); }
    // One flag per choice in page order, read from the check boxes themselves and not from
    // selectedId(), so a second tick left behind in a group is seen.
    std::vector<bool> ticks(game::gOptionsPages* pages) {
        std::vector<bool> out;
        for (size_t i = 0; i < pages->itemCount(); ++i) {
            out.push_back(
                static_cast<game::gOptionsPagesItem*>(pages->item(i))->checkbox()->isChecked());
        }
        return out;
    }
    int count(int32_t event) const {
        return static_cast<int>(
            std::count(optionsHost.events.begin(), optionsHost.events.end(), event));
    }

    OptionsHost optionsHost;
    game::SG_WINDOW_OPTIONS* options = nullptr;
    game::gPlayer_Solitaire* ann = nullptr;
};

TEST_F(OptionsTest, OpeningShowsThePlayersValues) {
    // Set before opening, because the boxes take their state when the window opens.
    optionsHost.fullscreen = true;
    open();
    // The player keeps volumes from 0 to 100 and the slider runs from 0 to 1, so 20 shows as 0.2
    // and 70 as 0.7.
    EXPECT_FLOAT_EQ(slider(9)->value(), 0.2f);
    EXPECT_FLOAT_EQ(slider(10)->value(), 0.7f);
    EXPECT_TRUE(box(8)->isChecked());
    EXPECT_TRUE(box(7)->isChecked());
    EXPECT_EQ(options->facesPages()->selectedId(), 1);
    EXPECT_EQ(options->backsPages()->selectedId(), 2);
    EXPECT_EQ(ticks(options->backsPages()), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(optionsHost.events.empty()) << "opening changes nothing";
}

TEST_F(OptionsTest, TheVolumeFollowsTheSliderWhileItMoves) {
    open();
    drag(9, 0.5f);
    // The drag works in whole pixels, so the value may miss 50 by a fraction. The tolerance of 1
    // allows for that.
    EXPECT_NEAR(ann->soundVolume(), 50.0f, 1.0f);
    // One event per move of the drag and one for the release, each after the value was set.
    EXPECT_GE(count(2), 4);
    EXPECT_EQ(count(3), 0);
    drag(10, 1.0f);
    EXPECT_FLOAT_EQ(ann->musicVolume(), 100.0f);
    EXPECT_GE(count(3), 4);
    // The second drag must leave the first volume alone, just as no music event came from the
    // first drag.
    EXPECT_NEAR(ann->soundVolume(), 50.0f, 1.0f);
}

TEST_F(OptionsTest, TheCardPagersAreRadioGroupsThatChangeTheBoardAtOnce) {
    open();
    clickChoice(options->backsPages(), 0);
    EXPECT_EQ(ticks(options->backsPages()), (std::vector<bool>{true, false, false, false}));
    // The counter holds the index of the choice, so the first back is stored as 0. Its event, 6,
    // came once although two ticks changed.
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 0);
    EXPECT_EQ(count(6), 1);

    // The ticked choice stays ticked when it is clicked again, and still says so.
    clickChoice(options->facesPages(), 1);
    EXPECT_EQ(ticks(options->facesPages()), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ann->counter(game::kPlayerFacesId), 1);
    EXPECT_EQ(count(7), 1);

    clickChoice(options->facesPages(), 2);
    EXPECT_EQ(ticks(options->facesPages()), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(ann->counter(game::kPlayerFacesId), 2);
    // The second event of the faces: one came from clicking the choice that was already ticked,
    // one from this change.
    EXPECT_EQ(count(7), 2);
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 0) << "the other group is left alone";
}

// The frames each back's picture and the preview's cards showed in one drawing of the window.
std::vector<std::vector<int32_t>> pictured(game::SG_WINDOW_OPTIONS& options) {
    std::vector<std::vector<int32_t>> out;
    game::gOptionsPages* backs = options.backsPages();
    for (size_t i = 0; i < backs->itemCount(); ++i) {
        out.push_back(
            static_cast<game::gOptionsPagesItem*>(backs->item(i))->picture()->drawnFrames());
    }
    for (const auto& card : options.preview()) {
        out.push_back(card->drawnFrames());
    }
    return out;
}

TEST_F(OptionsTest, EveryBackIsPicturedAndThePreviewShowsTheChosenLook) {
    open();
    draw([&] { options->render(); });
    constexpr int32_t first = game::sgCardSheet::kBackBase - game::sgCardSheet::kColumns + 1;
    constexpr int32_t face = game::sgCardSheet::kFaceFrame;
    using Frames = std::vector<std::vector<int32_t>>;
    // Four backs, then the face card (face and value) and the back the board has now.
    EXPECT_EQ(pictured(*options),
              (Frames{{first}, {first + 1}, {first + 2}, {first + 3}, {face, 51}, {first + 2}}));

    // A click on a back's picture ticks its box, and the preview turns to that back.
    auto* item = static_cast<game::gOptionsPagesItem*>(options->backsPages()->item(3));
    const TS_TRANSFORM3 box = item->transform.world();
    clickAt(static_cast<int>(box.position.x) - 70, static_cast<int>(box.position.y));
    EXPECT_EQ(ticks(options->backsPages()), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 3);
    draw([&] { options->render(); });
    EXPECT_EQ(pictured(*options).back(), (std::vector<int32_t>{first + 3}));

    // Beside the picture, on the panel, nothing is ticked.
    clickAt(static_cast<int>(box.position.x) - 100, static_cast<int>(box.position.y));
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 3);
}

TEST_F(OptionsTest, WithoutACardSheetNoPictureIsDrawnAndTheBoxesStillWork) {
    optionsHost.withSheet = false;
    open();
    draw([&] { options->render(); });
    for (const std::vector<int32_t>& frames : pictured(*options)) {
        EXPECT_TRUE(frames.empty());
    }
    clickChoice(options->backsPages(), 1);
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 1);
}

TEST_F(OptionsTest, SelectOutsideTheChoicesKeepsThePreviousOne) {
    // The pager is used directly, without opening the window, so its own range check is tested and
    // not that of a click.
    game::gOptionsPages* backs = options->backsPages();
    backs->select(3);
    // Just below the first id, just past the last of the four backs, and far outside. The valid
    // choice 3 must survive all of them.
    for (int32_t id : {-1, 4, 100500}) {
        backs->select(id);
        EXPECT_EQ(backs->selectedId(), 3) << id;
    }
    // Clearing the group takes away the last tick too, which a click cannot do.
    backs->deselectAll();
    EXPECT_EQ(ticks(backs), (std::vector<bool>{false, false, false, false}));
}

TEST_F(OptionsTest, TheCursorBoxActsAtOnceTheFullScreenBoxOnOk) {
    open();
    clickBox(-200);
    EXPECT_FALSE(ann->gameCursor());
    EXPECT_EQ(count(5), 1);
    // A display mode the desktop handles badly must not move OK and Cancel away while the
    // player chooses: the box waits for OK.
    clickBox(200);
    EXPECT_FALSE(optionsHost.fullscreen);
    EXPECT_EQ(count(4), 0);
    clickButton(-250);
    settle();
    EXPECT_TRUE(optionsHost.fullscreen);
    EXPECT_EQ(count(4), 1);
}

TEST_F(OptionsTest, CancelRestoresEverythingItChanged) {
    open();
    // Each of the six settings is moved away from its start: sound 20 to 100, music 70 to 0,
    // cursor off, full screen on, back 2 to 3 and faces 1 to 0.
    drag(9, 1.0f);
    drag(10, 0.0f);
    clickBox(-200);
    clickBox(200);
    clickChoice(options->backsPages(), 3);
    clickChoice(options->facesPages(), 0);
    // Makes sure that a change really arrived. If the clicks had missed, the restored values below
    // would match without Cancel doing anything.
    ASSERT_EQ(ann->counter(game::kPlayerBackId), 3);
    // The drags and clicks have raised events already. They are dropped here so that the counts
    // below belong to Cancel alone.
    optionsHost.take();
    optionsHost.events.clear();

    clickButton(0);
    settle();
    EXPECT_FALSE(windows->isShown("options"));
    EXPECT_FLOAT_EQ(ann->soundVolume(), 20.0f);
    EXPECT_FLOAT_EQ(ann->musicVolume(), 70.0f);
    EXPECT_TRUE(ann->gameCursor());
    EXPECT_FALSE(optionsHost.fullscreen);
    EXPECT_EQ(ann->counter(game::kPlayerFacesId), 1);
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 2);
    // Making the player current again applies every restored value (the board shows the old
    // back again) and saves.
    std::vector<std::string> log = optionsHost.take();
    // The entry is searched for and the log is not compared as a whole, because the events raised
    // by the host stand in it as well.
    EXPECT_NE(std::find(log.begin(), log.end(), "current Ann"), log.end());
    // Exactly one event per id: restoring the values must not announce them a second time on top
    // of what the host raises.
    for (int32_t id = 2; id <= 7; ++id) {
        EXPECT_EQ(count(id), 1) << id;
    }
}

TEST_F(OptionsTest, OkKeepsTheChangesAndSaves) {
    open();
    drag(9, 1.0f);
    clickChoice(options->backsPages(), 1);
    // Drops the events of the drag and the click. The exact comparison below then also proves that
    // OK raises no event, since events are written to the same log.
    optionsHost.take();
    clickButton(-250);
    settle();
    EXPECT_FALSE(windows->isShown("options"));
    EXPECT_EQ(optionsHost.take(), (std::vector<std::string>{"save players", "save settings"}));
    EXPECT_FLOAT_EQ(ann->soundVolume(), 100.0f);
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 1);

    // The next opening takes a fresh backup: Cancel now goes back to the saved values.
    open();
    // The sound goes from the saved 100 to 0, so Cancel must bring back 100 and not the 20 from
    // before the first opening.
    drag(9, 0.0f);
    clickButton(0);
    settle();
    EXPECT_FLOAT_EQ(ann->soundVolume(), 100.0f);
    EXPECT_EQ(ann->counter(game::kPlayerBackId), 1);
}

TEST_F(OptionsTest, TheBoxFollowsTheDisplayKeysWhileOpen) {
    open();
    EXPECT_FALSE(box(7)->isChecked());
    // F11 while the options are open: the mode changed and was saved outside the window.
    optionsHost.fullscreen = true;
    windows->refresh("options");
    EXPECT_TRUE(box(7)->isChecked());
    // Cancel goes back to the mode as it is now, not to the one before F11.
    clickButton(0);
    settle();
    EXPECT_TRUE(optionsHost.fullscreen);
}

TEST_F(OptionsTest, FullScreenIsHiddenOnASmallDesktop) {
    struct Case {
        int32_t w, h;
        bool offered;
    };
    for (Case c : {Case{1024, 768, true}, Case{1024, 600, false}, Case{800, 1080, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        optionsHost.desktopW = c.w;
        optionsHost.desktopH = c.h;
        open();
        EXPECT_EQ(box(7)->visible, c.offered);
        EXPECT_EQ(box(7)->enabled, c.offered);
        EXPECT_EQ(options->gui().find(11)->visible, c.offered);
        clickBox(200);
        clickButton(-250);
        settle();
        EXPECT_EQ(optionsHost.fullscreen, c.offered);
        optionsHost.fullscreen = false;
    }
}

TEST_F(OptionsTest, WithoutAPlayerNothingIsStored) {
    // The player still exists in the host's list; there is just no current one when the window
    // opens.
    optionsHost.current = nullptr;
    open();
    drag(9, 1.0f);
    // Full screen belongs to the host, yet it is not changed either: without a player no control
    // stores or announces anything.
    clickBox(200);
    clickChoice(options->backsPages(), 0);
    EXPECT_TRUE(optionsHost.events.empty());
    EXPECT_FALSE(optionsHost.fullscreen);
    EXPECT_EQ(options->backsPages()->selectedId(), 0) << "the tick still moves";
    // Cancel has no player to put back here, so it must close the window without making anyone
    // current and without saving.
    clickButton(0);
    settle();
    EXPECT_FALSE(windows->isShown("options"));
    EXPECT_EQ(optionsHost.take(), std::vector<std::string>{});
}

TEST_F(OptionsTest, CreditsOpenOverTheOptionsAndClose) {
    open();
    clickButton(250);
    settle();
    EXPECT_TRUE(windows->isShown("credits"));
    // The button of the credits, at 0 300 from the middle. It lies below the row of option
    // buttons, so it cannot hit one of them.
    clickAt(512, 384 + 300);
    settle();
    EXPECT_FALSE(windows->isShown("credits"));
    EXPECT_TRUE(windows->isShown("options"));
}

// The pause menu with the fixture's own recording host. Every test starts with the menu open and
// an empty log.
class PauseTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        std::string buttons;
        for (int id = 1; id <= 5; ++id) {
            // The buttons stand in a column 80 apart: button 1 at -200 + 80 = -120 and button 5 at
            // -200 + 400 = 200 from the middle.
            buttons += "<BUTTON5 ID=\"" + std::to_string(id) +
                       "\" TEXTURE=\"btn.png\"><POSITION>0 " + std::to_string(-200 + 80 * id) +
                       "</POSITION></BUTTON5>";
        }
        // A simple window stands under the name "options", since these tests only look at whether
        // it opens, and its higher layer puts it above the menu.
        registerAll(
            {windowXml(
                 R"(_type="SG_WINDOW_PAUSE" _name="gameplay_pause" _typeClose="SH_MOVE_UP" _timeShow="0.5" _modal="1")",
                 buttons),
             windowXml(R"(_type="G_WINDOW_SIMPLE" _name="options" _layer="5")")});
        windows->show("gameplay_pause", false);
        settle();
        host.take();
    }
    // The position is read from the laid-out button, so the menu has to be open and settled when
    // this is called.
    void clickCommand(int id) {
        const TS_TRANSFORM3 world =
            windows->find("gameplay_pause")->gui().find(id)->transform.world();
        clickAt(static_cast<int>(world.position.x), static_cast<int>(world.position.y));
    }
};

TEST_F(PauseTest, CommandsReachTheLevelOnlyOnceTheMenuHasClosed) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "level level_resume"},
        {2, "level level_restart"},
        {4, "level level_close_levels"},
        {5, "level level_close_main_menu"},
    };
    for (const auto& [id, command] : cases) {
        SCOPED_TRACE(id);
        clickCommand(id);
        auto* pause = windows->find("gameplay_pause");
        // Shows that the click was taken and that closing is under way. Without it the empty log
        // below could also mean a click that missed.
        ASSERT_TRUE(pause->inTransition()) << "the menu is closing";
        EXPECT_EQ(host.take(), std::vector<std::string>{}) << "nothing before it has closed";
        settle();
        EXPECT_FALSE(windows->isShown("gameplay_pause"));
        EXPECT_EQ(host.take(), std::vector<std::string>{command});
        // The menu is closed by now, so it is opened again for the next command.
        windows->show("gameplay_pause", false);
        settle();
    }
}

TEST_F(PauseTest, OptionsOpenOverThePauseMenuWithoutACommand) {
    clickCommand(3);
    settle();
    EXPECT_TRUE(windows->isShown("options"));
    EXPECT_TRUE(windows->isShown("gameplay_pause"));
    // The log stays empty because the menu did not close, and the button for the options has no
    // command for the level.
    EXPECT_EQ(host.take(), std::vector<std::string>{});
}

TEST_F(PauseTest, ClosingByTheLevelRepeatsNoEarlierCommand) {
    // Restart, then the next pause is closed by the level itself (its resume): no second
    // restart.
    clickCommand(2);
    settle();
    // Taking the log also empties it, so a restart found at the end could only be a second one.
    ASSERT_EQ(host.take(), std::vector<std::string>{"level level_restart"});
    windows->show("gameplay_pause", false);
    settle();
    // Closed from outside without a click. A command still remembered from the previous closing
    // would be sent again when this one ends.
    windows->hide("gameplay_pause", false);
    settle();
    EXPECT_EQ(host.take(), std::vector<std::string>{});
}

} // namespace
