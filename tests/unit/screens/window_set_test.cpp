// The shipped menu window set: every window the game names is there, of the class the game
// expects, and every text it shows is in the English string table.
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "game/screens/finish_panel.h"
#include "game/screens/screen_flow.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_help.h"
#include "game/screens/window_level.h"
#include "game/screens/window_level_score.h"
#include "game/screens/window_options.h"
#include "game/screens/window_pack.h"
#include "game/screens/window_pause.h"
#include "game/screens/window_players.h"
#include "game/screens/window_shop.h"
#include "game/screens/window_statistics.h"
#include "game/screens/window_title.h"
#include "game/screens/window_trophy.h"
#include "tests/unit/screens/screens_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace TAM;
using screens_test::ScreensTest;

namespace {

namespace fs = std::filesystem;

// Loads the real window files in place of XML written in the test. They are copied from the source
// tree into the test's own folder, and the repository reads them from there.
class WindowSetTest : public ScreensTest {
protected:
    void TearDown() override {
        // The global host pointer leads to the member playHost, which in turn holds the window
        // manager. It is cleared before the base fixture takes the windows down, so nothing can
        // reach either of them through it.
        game::setPlayScreenHost(nullptr);
        ScreensTest::TearDown();
    }
    void SetUp() override {
        ScreensTest::SetUp();
        // The base SetUp has to run first because it makes the manager. The host borrows the
        // pointer; the fixture goes on owning it.
        playHost.manager = windows.get();
        game::setPlayScreenHost(&playHost);
        const char* source = std::getenv("PINFALL_SOURCE_DIR");
        // Stops before a path is built from a null pointer, which is undefined. A fatal failure in
        // SetUp skips the test body, so without the variable the tests fail here and do not run on
        // an empty window set.
        ASSERT_NE(source, nullptr);
        fs::path assets = fs::path(source) / "assets";
        fs::path resources = fs::path(folder) / "Resources";
        // Also makes the parent folder main, which the copy of windows below needs: a recursive
        // copy creates the last folder of its target but not the ones above it.
        fs::create_directories(resources / "data/share/main/other");
        fs::copy(assets / "data/share/main/windows", resources / "data/share/main/windows",
                 fs::copy_options::recursive);
        // The window set and the window files that live beside it (the level screens').
        fs::copy(assets / "data/share/main/other", resources / "data/share/main/other",
                 fs::copy_options::recursive);
        ASSERT_EQ(repository->addFolder("data/share/main/windows"), 1);
        ASSERT_EQ(repository->addFolder("data/share/main/other"), 1);
        pugi::xml_document strings;
        ASSERT_TRUE(strings.load_file((assets / "data/en/strings.xml").c_str()));
        // The English strings are in the host's table before any window is loaded, so the table is
        // full whenever a label looks up its key.
        host.table.load(strings);
        ASSERT_TRUE(windows->loadWindowSet("data/share/main/other scenes.xml"));
    }

    screens_test::PlayHost playHost;
};

// A null pointer gives false, and a class derived from T passes too. As a template it can be named
// in the table below, one instance for each class.
template <typename T> bool is(G_WINDOW* w) {
    return dynamic_cast<T*>(w) != nullptr;
}

TEST_F(WindowSetTest, EveryWindowTheGameNamesIsThereOfItsClass) {
    // A window added to the shipped set needs a row here as well, or the count below no longer
    // agrees.
    const std::vector<std::pair<std::string, std::function<bool(G_WINDOW*)>>> expected = {
        {"window_background", is<game::SG_WINDOW_FLOW>},
        {"window_black_screen", is<game::SG_WINDOW_FLOW>},
        {"title", is<game::SG_WINDOW_TITLE>},
        {"title_top", is<game::SG_WINDOW_TITLE_TOP>},
        {"title_logo", is<game::SG_WINDOW_FLOW>},
        {"title_exit", is<G_WINDOW_CONFIRM>},
        {"player_list", is<game::SG_WINDOW_PLAYERS>},
        {"player_enter_name", is<G_WINDOW_EDITBOX>},
        {"player_confirm_delete", is<game::SG_WINDOW_CONFIRM_EX>},
        {"mode_select", is<game::SG_WINDOW_GAME_MODE>},
        {"mode_select_pack_lock", is<game::SG_WINDOW_FLOW>},
        {"packs", is<game::SG_WINDOW_PACK>},
        {"levels", is<game::SG_WINDOW_LEVEL>},
        {"levels_confirm_from_begin", is<G_WINDOW_CONFIRM>},
        {"options", is<game::SG_WINDOW_OPTIONS>},
        {"credits", is<game::SG_WINDOW_CREDITS>},
        {"help", is<game::SG_WINDOW_HELP>},
        {"shop", is<game::SG_WINDOW_SHOP>},
        {"trophy", is<game::SG_WINDOW_TROPHY>},
        {"trophy_get", is<game::SG_WINDOW_TROPHY_GET>},
        {"statistics", is<game::SG_WINDOW_STATISTICS>},
        {"statistics_confirm_reset", is<G_WINDOW_CONFIRM>},
        {"gameplay_pause", is<game::SG_WINDOW_PAUSE>},
        {"gameplay_score", is<game::SG_WINDOW_LEVEL_SCORE>},
        {"gameplay_finish", is<game::SG_FINISH_PANEL>},
        {"tutorial_skip", is<G_WINDOW_CONFIRM>},
        {"purchase_success", is<game::SG_WINDOW_FLOW>},
        {"save_notice", is<game::SG_WINDOW_FLOW>},
    };
    // The names in the table differ from each other, so equal counts together with every name
    // being found mean that the set holds no window beyond these. A wrong count does not end the
    // test, and the loop still tells which name is missing.
    EXPECT_EQ(windows->registered().size(), expected.size());
    for (const auto& [name, ofClass] : expected) {
        G_WINDOW* window = windows->find(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(ofClass(window)) << name;
    }
    // The name entry has what the dialog works with.
    auto* entry = static_cast<G_WINDOW_EDITBOX*>(windows->find("player_enter_name"));
    EXPECT_NE(entry->textBox(), nullptr);
    EXPECT_NE(entry->okButton(), nullptr);
    EXPECT_NE(entry->errorLabel(), nullptr);
}

TEST_F(WindowSetTest, EveryLabelIsAKeyOfTheEnglishTable) {
    // A std::function because the lambda calls itself: it captures walk by reference, and walk is
    // filled by the time the first call is made.
    std::function<void(const std::string&, TC_GUI_OBJECT&)> walk = [&](const std::string& window,
                                                                       TC_GUI_OBJECT& widget) {
        // The type is tested before the cast, as the tree mixes all sorts of widgets. A label that
        // reads "etwas" counts as one whose key was not found.
        if (widget.type == GUI_TYPE_WLABEL) {
            EXPECT_NE(static_cast<TC_GUI_WLABEL&>(widget).text(), u"etwas")
                << window << ": label " << widget.id();
        }
        for (TC_GUI_OBJECT* child : widget.children) {
            walk(window, *child);
        }
    };
    // Goes by what is registered and not by a list of names, so a new window's labels are covered
    // without a change here. Starting at the root reaches nested widgets too.
    for (G_WINDOW* window : windows->registered()) {
        walk(window->name(), window->gui().root());
    }
}

TEST_F(WindowSetTest, EveryButtonTheFlowNamesExistsInItsWindow) {
    // The flow table refers to windows and widgets by name and number, which the compiler cannot
    // check against the XML; a mistyped id shows up here.
    for (const game::gFlowRow& row : game::screenFlow()) {
        G_WINDOW* window = windows->find(row.window);
        ASSERT_NE(window, nullptr) << row.window;
        EXPECT_NE(window->gui().find(row.id), nullptr) << row.window << " " << row.id;
    }
    // These two windows are checked by number apart from the flow table. In the mode selection 4
    // and 5 are the counter labels, not buttons.
    for (int id = 1; id <= 7; ++id) {
        EXPECT_NE(windows->find("title")->gui().find(id), nullptr) << "title " << id;
    }
    for (int id = 1; id <= 5; ++id) {
        EXPECT_NE(windows->find("mode_select")->gui().find(id), nullptr) << "mode " << id;
    }
}

} // namespace
