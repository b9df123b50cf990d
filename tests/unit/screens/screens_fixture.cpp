/*
 * Gives the screen tests a small game held in memory and a registry of real windows built from XML
 * text. A screen calls the host, which changes its player list or current player and appends a
 * line to the log; a test then empties the log with take() and compares it. Keys, mouse moves and
 * frames from the GUI bench are passed on to the registry, so windows advance as the bench runs
 * frames. The host has to be installed before windows are made, and it and the XML documents have
 * to outlive them.
 */
#include "tests/unit/screens/screens_fixture.h"

#include "game/screens/window_factory.h"

#include <sstream>

namespace screens_test {

bool RecordingHost::playerExists(const std::u16string& name) const {
    for (const auto& p : players) {
        if (p->name() == name) {
            return true;
        }
    }
    return false;
}

// An empty or used name gives null and logs nothing. The returned pointer survives later
// additions, because the vector moves the owning pointers and not the players.
game::gPlayer_Solitaire* RecordingHost::createPlayer(const std::u16string& name) {
    if (name.empty() || playerExists(name)) {
        return nullptr;
    }
    auto player = std::make_unique<game::gPlayer_Solitaire>();
    player->setName(name);
    players.push_back(std::move(player));
    log.push_back("create " + TAM::utf16ToUtf8(name));
    return players.back().get();
}

std::vector<std::u16string> RecordingHost::playerNames() const {
    std::vector<std::u16string> names;
    for (const auto& p : players) {
        names.push_back(p->name());
    }
    return names;
}

game::gPlayer_Solitaire* RecordingHost::findPlayer(const std::u16string& name) const {
    for (const auto& p : players) {
        if (p->name() == name) {
            return p.get();
        }
    }
    return nullptr;
}

bool RecordingHost::removePlayer(const std::u16string& name) {
    for (auto it = players.begin(); it != players.end(); ++it) {
        if ((*it)->name() == name) {
            // Cleared before the erase, which would leave current pointing at a destroyed player.
            if (current == it->get()) {
                current = nullptr;
            }
            log.push_back("remove " + TAM::utf16ToUtf8(name));
            players.erase(it);
            return true;
        }
    }
    return false;
}

// Null is accepted and logged as "current " with no name after it.
void RecordingHost::setCurrentPlayer(game::gPlayer_Solitaire* player) {
    current = player;
    log.push_back("current " + (player != nullptr ? TAM::utf16ToUtf8(player->name()) : ""));
    if (windows != nullptr) {
        windows->refresh("title_top");
    }
}

void RecordingHost::showTitle() {
    log.push_back("show title");
    if (windows != nullptr) {
        for (const char* name : {"window_background", "title", "title_top", "title_logo"}) {
            windows->show(name, false);
        }
    }
}

// Replaces the whole table with one two-cell row per pair. Keys and texts are pasted in unescaped,
// so they must not contain & or <.
void RecordingHost::setStrings(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::ostringstream xml;
    xml << "<Workbook><Worksheet><Table>";
    for (const auto& [key, text] : rows) {
        xml << "<Row><Cell><Data>" << key << "</Data></Cell><Cell><Data>" << text
            << "</Data></Cell></Row>";
    }
    xml << "</Table></Worksheet></Workbook>";
    pugi::xml_document document;
    document.load_string(xml.str().c_str());
    table.clear();
    table.load(document);
}

std::vector<std::string> RecordingHost::take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

void ScreensTest::SetUp() {
    GuiTest::SetUp();
    writeFont("font.xml", "font.png");
    writePicture("btn.png", 200, 40);
    writePicture("box.png", 300, 40);
    // createWindow is handed a document and no host, so the host is installed before any window is
    // built.
    game::setScreenHost(&host);
    windows = std::make_unique<TAM::gWindowManager>(&game::createWindow);
    host.windows = windows.get();
    onKeyDown = [this](int32_t key) { windows->keyDown(key); };
    onKeyUp = [this](int32_t key) { windows->keyUp(key); };
    onMouseMove = [this] { windows->mouseMove(); };
    onFrame = [this] { windows->update(); };
}

// The registry goes first, while the host and documents its windows were built with still exist.
void ScreensTest::TearDown() {
    windows.reset();
    host.windows = nullptr;
    game::setScreenHost(nullptr);
    documents_.clear();
    GuiTest::TearDown();
}

// Adds SH_NONE for an opening or closing effect the attributes do not name, so windows change at
// once unless a test asks for an effect.
std::string ScreensTest::windowXml(const std::string& attributes, const std::string& gui,
                                   const std::string& extra) {
    std::string effects;
    if (attributes.find("_typeOpen") == std::string::npos) {
        effects += R"( _typeOpen="SH_NONE")";
    }
    if (attributes.find("_typeClose") == std::string::npos) {
        effects += R"( _typeClose="SH_NONE")";
    }
    return "<window " + attributes + effects + ">" + extra + "<GUI>" + gui + "</GUI></window>";
}

TAM::G_WINDOW* ScreensTest::make(const std::string& xml) {
    auto document = std::make_unique<pugi::xml_document>();
    // An EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(document->load_string(xml.c_str())) << xml;
    TAM::G_WINDOW* window = game::createWindow(*document);
    documents_.push_back(std::move(document));
    return window;
}

void ScreensTest::registerAll(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        TAM::G_WINDOW* window = make(text);
        ASSERT_NE(window, nullptr) << text;
        windows->registerWindow(window);
    }
}

// Returns without a frame if all is at rest. A hidden window still on the stack counts as unrest,
// and 200 frames without rest fail the test.
void ScreensTest::settle() {
    for (int i = 0; i < 200; ++i) {
        bool busy = false;
        for (TAM::G_WINDOW* w : windows->registered()) {
            busy = busy || w->inTransition();
        }
        bool hiddenOnStack = false;
        for (TAM::G_WINDOW* w : windows->stack()) {
            hiddenOnStack = hiddenOnStack || w->isHidden();
        }
        if (!busy && !hiddenOnStack) {
            return;
        }
        frame();
    }
    ADD_FAILURE() << "the windows never came to rest";
}

std::vector<std::string> ScreensTest::shownNames() const {
    std::vector<std::string> names;
    for (TAM::G_WINDOW* w : windows->stack()) {
        names.push_back(w->name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace screens_test
