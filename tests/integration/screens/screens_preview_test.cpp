// The windows pinfall-screens fills, over the shipped data: what a designer or translator looks
// at must be the player's words in the chosen language, never a string key or a format whose
// number was not put in, the trophy room must show earned and locked trophies side by side, and
// the options must picture every card back of the sheet.
#include "engine/gui/label.h"
#include "engine/player/player.h"
#include "engine/resources/string_table.h"
#include "engine/service/headless_service.h"
#include "game/gameplay/card_sheet.h"
#include "game/screens/window_options.h"
#include "game/screens/window_trophy.h"
#include "tools/screens/preview.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace TAM;

namespace {

// Runs the preview inside a headless service and reads what its windows show from their widgets.
// The service calls three plain functions, which reach the preview through the globals here. A
// test starts the service for a locale, shows a window by name, lets it run until it has settled,
// and then checks its labels, pictures or page marks. The preview exists from the init callback to
// the shutdown callback, so a window reference must not be used after the service is gone.
std::unique_ptr<game::gScreensPreview> g_preview;
// Filled by a failed load inside the callback and printed by start, which sees only the result of
// init.
std::string g_error;

int32_t previewInit(int32_t) {
    g_preview = std::make_unique<game::gScreensPreview>();
    return g_preview->load(g_error) ? 1 : -1;
}
int32_t previewUpdate(int32_t) {
    g_preview->update();
    return 1;
}
int32_t previewShutdown(int32_t) {
    // The preview is destroyed while the service is still up, before the game releases its own
    // resources.
    g_preview.reset();
    return TC_GAME::fGetGame()->release();
}

// Walks the tree depth first, a parent before its children. The type tag is what makes the
// static_cast valid. Visibility is not asked, so the text of a hidden label is collected too.
void collectTexts(const TC_GUI_OBJECT& widget, std::vector<std::string>& texts) {
    if (widget.type == GUI_TYPE_WLABEL) {
        texts.push_back(utf16ToUtf8(static_cast<const TC_GUI_WLABEL&>(widget).text()));
    }
    for (const TC_GUI_OBJECT* child : widget.children) {
        collectTexts(*child, texts);
    }
}

// The window's labels, and those of the trophy room's items, which live in its pager.
std::vector<std::string> textsOf(G_WINDOW& window) {
    std::vector<std::string> texts;
    collectTexts(window.gui().root(), texts);
    // The cast gives null for other windows, which then yield only the labels of their own tree.
    if (auto* room = dynamic_cast<game::SG_WINDOW_TROPHY*>(&window); room && room->pages()) {
        for (size_t i = 0; i < room->pages()->itemCount(); ++i) {
            collectTexts(room->pages()->item(i)->gui->root(), texts);
        }
    }
    return texts;
}

// The English source table supplies the keys for both languages tested. A file that cannot be read
// leaves the set empty, and the caller's size check then stops the test before it could pass for
// lack of keys.
std::set<std::string> englishKeys() {
    pugi::xml_document document;
    const char* source = std::getenv("PINFALL_SOURCE_DIR");
    std::string file =
        std::string(source != nullptr ? source : ".") + "/assets/data/en/strings.xml";
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    gStringTable table;
    table.load(document);
    std::set<std::string> keys;
    for (const gStringEntry& entry : table.entries()) {
        keys.insert(entry.key);
    }
    return keys;
}

class ScreensPreview : public ::testing::Test {
protected:
    void start(const char* locale) {
        // Set before the service starts, so that start-up already sees it. LC_ALL overrides LANG
        // and the other locale variables of the machine running the test.
        setenv("LC_ALL", locale, 1);
        const char* build = std::getenv("PINFALL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        // The callbacks are shared by the whole process, so those an earlier test set are dropped
        // first.
        serviceCallbacks().clearAll();
        serviceCallbacks().onInit.set(previewInit);
        serviceCallbacks().onUpdate.set(previewUpdate);
        serviceCallbacks().onShutdown.set(previewShutdown);
        gHeadlessService::Options options;
        options.startFolder = std::string(build) + "/bin";
        headless = std::make_unique<gHeadlessService>(options);
        ASSERT_EQ(headless->init("screens"), 1) << g_error;
    }
    // The service goes first, while the shutdown callback that destroys the preview is still
    // registered. A second call is harmless, as resetting an empty pointer does nothing.
    void TearDown() override {
        headless.reset();
        serviceCallbacks().clearAll();
        unsetenv("LC_ALL");
    }
    G_WINDOW& showSettled(const std::string& name) {
        EXPECT_TRUE(g_preview->show(name).empty()) << name;
        // 90 frames of 17 ms step the clock by 1530 ms, with no real waiting.
        for (int i = 0; i < 90; ++i) {
            headless->frame(17);
        }
        G_WINDOW* window = g_preview->windows().find(name);
        EXPECT_NE(window, nullptr) << name;
        return *window;
    }

    std::unique_ptr<gHeadlessService> headless;
};

TEST_F(ScreensPreview, FilledWindowsHoldNoStringKeyAndNoBareFormatInAnyLanguage) {
    const std::set<std::string> keys = englishKeys();
    ASSERT_GT(keys.size(), 100u);
    // Matches "%d" or "%02d" but not "100%" or "50% done", since only digits may stand between the
    // sign and the letter.
    const std::regex bareFormat("%[0-9]*[dis]");
    for (const char* locale : {"en_US.UTF-8", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(locale);
        start(locale);
        for (const char* name : {"trophy", "trophy_get", "shop", "gameplay_finish"}) {
            G_WINDOW& window = showSettled(name);
            std::vector<std::string> texts = textsOf(window);
            EXPECT_FALSE(texts.empty()) << name;
            for (const std::string& text : texts) {
                // The whole label is compared, so a key that is also a word within a sentence does
                // not count.
                EXPECT_EQ(keys.count(text), 0u) << name << " shows the key \"" << text << "\"";
                EXPECT_FALSE(std::regex_search(text, bareFormat))
                    << name << " shows the format \"" << text << "\"";
            }
            g_preview->windows().hide(name, true);
        }
        // Called by hand so that the next language gets a new service and preview; the framework
        // calls it once more after the test.
        TearDown();
    }
}

TEST_F(ScreensPreview, TheTrophyRoomShowsEarnedAndLockedTrophiesAndMarksItsPages) {
    start("en_US.UTF-8");
    auto& room = static_cast<game::SG_WINDOW_TROPHY&>(showSettled("trophy"));
    game::gTrophyManager& trophies = *g_preview->trophies();
    ASSERT_EQ(room.pages()->itemCount(), trophies.size());
    int earned = 0;
    int locked = 0;
    for (size_t i = 0; i < room.pages()->itemCount(); ++i) {
        auto* item = static_cast<game::gItem_Trophy*>(room.pages()->item(i));
        // Trophies are found by the item's name, so the room may order its items differently from
        // the manager.
        const game::gTrophy* trophy = trophies.find(item->name());
        ASSERT_NE(trophy, nullptr) << item->name();
        EXPECT_EQ(item->pictureName(),
                  trophy->earned() ? trophy->imageOpen() : trophy->imageClosed())
            << item->name();
        (trophy->earned() ? earned : locked) += 1;
    }
    EXPECT_GT(earned, 0);
    // Together with the line above this needs at least one earned and two locked trophies, so both
    // kinds of picture are compared.
    EXPECT_GT(locked, earned);
    ASSERT_NE(room.marks(), nullptr);
    // With one page the count of marks below would prove little.
    EXPECT_GT(room.pages()->pageCount(), 1);
    EXPECT_EQ(room.marks()->count, static_cast<uint32_t>(room.pages()->pageCount()));
}

} // namespace

TEST_F(ScreensPreview, TheOptionsPictureEachBackOfTheSheetOnceAndPreviewTheLook) {
    start("en_US.UTF-8");
    auto& options = dynamic_cast<game::SG_WINDOW_OPTIONS&>(showSettled("options"));
    // start sets no render callback, so the windows are drawn here before drawnFrames is read.
    g_preview->render();
    using game::sgCardSheet;
    // The backs are the kColumns frames that end at kBackBase. If kBackBase were 20 and kColumns
    // 5, first would be 16 and the backs 16 to 20.
    constexpr int32_t first = sgCardSheet::kBackBase - sgCardSheet::kColumns + 1;
    std::vector<int32_t> backs;
    for (size_t i = 0; i < options.backsPages()->itemCount(); ++i) {
        auto* item = static_cast<game::gOptionsPagesItem*>(options.backsPages()->item(i));
        ASSERT_NE(item->picture(), nullptr) << "back " << i << " has no picture";
        // Exactly one frame is required before the first is taken below.
        ASSERT_EQ(item->picture()->drawnFrames().size(), 1u) << "back " << i;
        backs.push_back(item->picture()->drawnFrames()[0]);
    }
    std::vector<int32_t> all(sgCardSheet::kBackBase - first + 1);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = first + static_cast<int32_t>(i);
    }
    // Comparing whole lists catches a missing, repeated or misplaced back alike.
    EXPECT_EQ(backs, all) << "one picture per back of the sheet, in the order of the choices";
    // The preview shows a face with its value and a back, as the board would.
    ASSERT_EQ(options.preview().size(), 2u);
    EXPECT_EQ(options.preview()[0]->drawnFrames().size(), 2u);
    EXPECT_EQ(options.preview()[1]->drawnFrames().size(), 1u);
}
