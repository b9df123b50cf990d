/*
 * Sets up one level as a playable table with the game's own scene, HUD, notice, finish panel,
 * sounds and effects, and feeds it time and input. Opening adds the data folders first, because
 * everything after that is looked up in the repository, then builds the player, host, menus and
 * scene in that order and loads the level last. Each frame moves the clock, updates the scene and
 * menus, and then delivers the signals and window callbacks that were put off. Input goes to the
 * tutorial first, and what it does not take reaches both the menus and the scene. Closing takes
 * things apart so that nothing outlives what it points to, and it also cleans up after an opening
 * that stopped halfway.
 */
#include "tools/level/table.h"

#include "engine/audio/sound_manager.h"
#include "engine/core/base.h"
#include "engine/graphics/font.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/particles.h"
#include "engine/resources/plist.h"
#include "engine/resources/repository.h"
#include "engine/resources/string_table.h"
#include "engine/service/timer.h"
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/context.h"
#include "game/gameplay/game_settings.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/hud/hud.h"
#include "game/gameplay/tutorial.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/finish_panel.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_level_score.h"
#include "tools/level/driver.h"
#include "tools/level/tool_host.h"

#include "engine/gui/window_manager.h"

#include <functional>
#include <vector>

namespace level_tool {

using namespace TAM;

// Many of these hold plain pointers or references to one another, so the order of declaration
// matters: members are destroyed from the last to the first, which drops sparkEffect before the
// spark it draws. close() normally lets go of them earlier, in its own order.
struct WindowTable::Parts {
    std::vector<std::string> folders;
    gFontList fonts;
    std::unique_ptr<TC_SOUND_MANAGER> sounds;
    gEventHub hub;
    game::sgSimulatedClock clock;
    game::sgCardSheet sheet;
    game::sgGameSettings settings;
    std::unique_ptr<TC_RANDOM> random;
    std::unique_ptr<ToolHost> host;
    std::unique_ptr<game::sgGameplay> gameplay;
    // The game's score notice and finish panel over the table.
    std::unique_ptr<TAM::gWindowManager> menus;
    gStringTable strings;
    std::unique_ptr<game::TC_TUTORIAL> tutorial;
    TS_TEXTURE* sheetTexture = nullptr;
    TS_TEXTURE* sparkTexture = nullptr;
    std::unique_ptr<TC_QUAD> spark;
    TC_APARTICLE_SYSTEM_FONT textEffect;
    TC_APARTICLE_SYSTEM_S sparkEffect;
    uint32_t startMs = 0;
    // The time since opening is kept as a fraction of milliseconds, so that short frames do not
    // lose their remainders.
    double elapsedMs = 0.0;
};

namespace {

// The HUD's click sounds: window sound players are plain functions.
TC_SOUND_MANAGER* g_tableSounds = nullptr;

// Does nothing for an empty name or when no table is open; close() clears the pointer before it
// destroys the sound manager.
void playHudSound(const std::string& name) {
    if (g_tableSounds != nullptr && !name.empty()) {
        g_tableSounds->playSound("sounds", name);
    }
}

void addFolder(std::vector<std::string>& folders, const std::string& folder,
               const std::string& password = {}) {
    // A folder that is missing is simply not there to be removed later.
    if (g_repository->addFolder(folder, password) == 1) {
        // The list keeps the order of adding, which close() walks backwards.
        folders.push_back(folder);
    }
}

// The archives' password is a setting of the shipped game.plist.
std::string archivePassword() {
    // The plist is found through the repository, so the folder that holds it must have been added
    // before this runs.
    TS_RESOURCE* record = g_repository->find("game.plist");
    const uint8_t* bytes = g_repository->getData("game.plist");
    std::string password;
    if (record != nullptr && bytes != nullptr) {
        try {
            gAny settings;
            readPlist(settings, bytes, record->contentSize());
            if (const gAnyMap* map = settings.as<gAnyMap>()) {
                // The value is copied out, so it stays valid after the data is released below.
                password = gAnyDict(*map).getString("archive_password").value_or("");
            }
        } catch (const gPlistError&) {
            // A plist that cannot be parsed is treated like one without the setting, and opening
            // goes on.
            password.clear();
        }
    }
    if (bytes != nullptr) {
        g_repository->releaseData("game.plist");
    }
    return password;
}

// The game's data folders, added as the game adds them.
void addFolders(std::vector<std::string>& folders) {
    addFolder(folders, "");
    addFolder(folders, "data");
    // Has to come after the two plain folders, where game.plist is looked up, and before the
    // archives that need the result.
    std::string password = archivePassword();
    for (const char* archive :
         {"data/share/main/other", "data/share/image/gui", "data/share/image/title"}) {
        addFolder(folders, archive, password);
    }
    // This list is itself looked up in one of the folders added just above, so it cannot be read
    // any earlier.
    const std::string list = "data/share/main/other resource_list.xml";
    if (pugi::xml_document* locations = g_repository->getXml(list)) {
        for (pugi::xml_node location : locations->document_element().children("location")) {
            addFolder(folders, location.attribute("value").as_string());
        }
        // Released only after the loop, because the location nodes belong to the document.
        g_repository->releaseData(list);
    }
    addFolder(folders, "data/share/main/game_process");
}

// Lends the root element to the callback and releases the document afterwards, so the callback
// must copy what it wants to keep. False means the document was not found; only the tutorial
// treats that as an error, while the other callers carry on with what they have.
bool withXml(const std::string& name, const std::function<void(pugi::xml_node)>& use) {
    pugi::xml_document* document = g_repository->getXml(name);
    if (document == nullptr) {
        return false;
    }
    use(document->document_element());
    g_repository->releaseData(name);
    return true;
}

bool readSettings(game::sgGameSettings& settings, std::string& error) {
    const std::string name = game::kGameSettingsResource;
    TS_RESOURCE* record = g_repository->find(name);
    const uint8_t* bytes = g_repository->getData(name);
    if (record == nullptr || bytes == nullptr) {
        error = "the game settings \"" + name + "\" cannot be read";
        return false;
    }
    // The length comes from the record, not from a closing zero. With the text copied, the data
    // can be released before parsing, and no later return has to do it.
    std::string text(reinterpret_cast<const char*>(bytes), record->contentSize());
    g_repository->releaseData(name);
    std::string parseError;
    if (!settings.readText(text, &parseError)) {
        error = name + ": " + parseError;
        return false;
    }
    return true;
}

// The tool's host with the game's notice and finish panel: what the scene shows is shown, and
// what the panel asks for is done on the one level the tool plays (every next or other level
// deals it again).
class PlayHost : public ToolHost, public game::sgScreenHost {
public:
    // Takes references to the owning pointers themselves, because both are still empty when the
    // host is made: open() fills the menus next and the scene after that. Methods that use them
    // therefore test them at each call.
    PlayHost(gEventHub& hub, std::unique_ptr<game::sgGameplay>& gameplay,
             std::unique_ptr<TAM::gWindowManager>& menus)
        : ToolHost(hub), gameplay_(gameplay), menus_(menus) {}

    game::gPlayer_Solitaire* currentPlayer() override { return ToolHost::currentPlayer(); }
    game::gLevelCatalogue& catalogue() override { return ToolHost::catalogue(); }
    TAM::gWindowManager& windows() override { return *menus_; }
    void showTitle() override {}
    using ToolHost::startLevel;
    // The arguments are ignored, as there is one level to deal. Declaring startLevel here would
    // hide ToolHost's own overloads, which the using line above brings back.
    bool startLevel(int32_t, int32_t, const std::string&) override {
        dealAgain();
        return true;
    }
    void startLevel(int32_t index) override {
        ToolHost::startLevel(index);
        dealAgain();
    }
    void openWindow(const std::string& name) override {
        ToolHost::openWindow(name);
        // The table has no level list to show, so asking for it starts a new deal.
        if (name == "levels") {
            dealAgain();
        }
    }
    void levelCommand(const std::string& name) override {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "level_" must begin the name, and one that has it further in is ignored.
        if (gameplay_ && name.rfind("level_", 0) == 0) {
            gameplay_->namedEvent(name);
        }
    }
    void playSound(const std::string& name) override { playHudSound(name); }
    std::u16string text(const std::string& key) const override { return ToolHost::text(key); }
    void savePlayers() override { ToolHost::savePlayers(); }

    void showScoreResult(int32_t result, int32_t specials,
                         std::function<void()> onClosed) override {
        // ToolHost gets an empty callback, since the real one is run either by the notice or just
        // below, and must not run twice.
        ToolHost::showScoreResult(result, specials, {});
        auto* notice =
            menus_ ? dynamic_cast<game::SG_WINDOW_LEVEL_SCORE*>(menus_->find("gameplay_score"))
                   : nullptr;
        // With no notice on the screen nothing would ever close, so the callback runs at once;
        // otherwise whoever waits for it would wait forever.
        if (notice == nullptr) {
            if (onClosed) {
                onClosed();
            }
            return;
        }
        notice->setResult(result, specials, std::move(onClosed));
        menus_->queue("gameplay_score", false);
    }
    // A bonus uses the same notice window as the result, but has no callback, so without the
    // window there is nothing more to do.
    void showScoreMessage(const std::u16string& text) override {
        ToolHost::showScoreMessage(text);
        if (auto* notice =
                menus_ ? dynamic_cast<game::SG_WINDOW_LEVEL_SCORE*>(menus_->find("gameplay_score"))
                       : nullptr) {
            notice->setBonus(text);
            menus_->queue("gameplay_score", false);
        }
    }
    void showFinish(int32_t result, int32_t specials, const std::u16string& rollText,
                    const std::u16string& recordText, bool hasRecord) override {
        ToolHost::showFinish(result, specials, rollText, recordText, hasRecord);
        auto* panel = menus_ ? dynamic_cast<game::SG_FINISH_PANEL*>(menus_->find("gameplay_finish"))
                             : nullptr;
        if (panel == nullptr) {
            return;
        }
        menus_->queue("gameplay_finish", false);
        // Without a record the panel is still queued, but its result and texts are not set here.
        if (hasRecord) {
            panel->setResult(result, specials);
            panel->setLevelInfo(rollText, recordText);
        }
    }

private:
    void dealAgain() {
        // The windows and the host exist before the scene does, so a request may find nothing to
        // restart.
        if (gameplay_) {
            gameplay_->restart();
        }
    }

    std::unique_ptr<game::sgGameplay>& gameplay_;
    std::unique_ptr<TAM::gWindowManager>& menus_;
};

// The notice and the panel from the game's own window files.
void loadMenus(TAM::gWindowManager& menus, PlayHost& host) {
    // The root's _type attribute chooses the class. A missing file or another type is skipped, and
    // PlayHost then finds no such window and manages without it.
    for (const char* file : {"data/share/main/other gameplay_score.xml",
                             "data/share/main/other gameplay_finish.xml"}) {
        pugi::xml_document* document = g_repository->getXml(file);
        if (document == nullptr) {
            continue;
        }
        pugi::xml_node root = document->document_element();
        std::string type = root.attribute("_type").as_string();
        TAM::G_WINDOW* window = nullptr;
        if (type == "SG_WINDOW_LEVEL_SCORE") {
            window = new game::SG_WINDOW_LEVEL_SCORE(root, host);
        } else if (type == "SG_FINISH_PANEL") {
            window = new game::SG_FINISH_PANEL(root, host);
        }
        // The constructors read from root, so the document is released only after the window is
        // built.
        g_repository->releaseData(file);
        if (window != nullptr) {
            // Labels are looked up by key in the host's texts, so those must be loaded before this
            // function is called.
            game::translateLabels(*window,
                                  [&host](const std::string& key) { return host.text(key); });
            window->setSoundPlayer(playHudSound);
            menus.registerWindow(window);
        }
    }
}

} // namespace

WindowTable::WindowTable() : parts_(std::make_unique<Parts>()) {}

WindowTable::~WindowTable() {
    // Harmless after an explicit close(), which leaves its pointers null and its folder list
    // empty.
    close();
}

// The edition's tutorial with the English texts; the mode, pack and level-list screens' steps
// count as done, so the first level's step starts when the board is shown.
bool WindowTable::openTutorial(std::string& error) {
    // Needs the host and its player, so open() calls it after they are made, and before the level
    // is loaded so that the tutorial is in place when the board appears.
    Parts& p = *parts_;
    addFolder(p.folders, "data/en");
    // withXml passes the root element, while the string table is given the document node above it.
    withXml("data/en strings.xml", [&](pugi::xml_node root) { p.strings.load(root.root()); });
    p.tutorial = std::make_unique<game::TC_TUTORIAL>(p.hub);
    p.tutorial->setStrings(&p.strings);
    const std::string name = "data/share/main/other tutorial.xml";
    if (!withXml(name, [&](pugi::xml_node root) { p.tutorial->load(root); })) {
        error = "the tutorial \"" + name + "\" cannot be read";
        return false;
    }
    p.tutorial->setPlayer(&p.host->player());
    // The host keeps a plain pointer, which is why close() destroys the host before the tutorial.
    p.host->setTutorial(p.tutorial.get());
    p.tutorial->prepare();
    for (int32_t screen : {0, 1, 2}) {
        p.tutorial->start(screen);
        p.tutorial->completeStep();
    }
    return true;
}

// May return false at several points with part of the table already built; what was built stays in
// parts_ until close() or the destructor. The seed sets both the starting clock, in milliseconds,
// and the random generator, so the same seed gives the same start.
bool WindowTable::open(const std::string& levelFile, uint32_t seed, std::string& error,
                       bool tutorial, const std::string& playerFile) {
    Parts& p = *parts_;
    if (g_repository == nullptr) {
        error = "no repository";
        return false;
    }
    // Checked before any folder is added, so a bad level file fails with nothing to undo.
    if (!checkLevelFile(levelFile, error)) {
        return false;
    }
    addFolders(p.folders);
    withXml("data/share/font fonts.xml", [&](pugi::xml_node root) { p.fonts.loadFonts(root); });
    p.sounds = std::make_unique<TC_SOUND_MANAGER>();
    withXml("data/share/main/other sound.xml",
            [&](pugi::xml_node root) { p.sounds->loadSounds(root); });
    p.sounds->openGroup("sounds");
    if (!readSettings(p.settings, error)) {
        return false;
    }

    // The game's default player, past the tutorial, with its card sheet and back.
    auto player = std::make_unique<game::gPlayer_Solitaire>();
    withXml("data/share/main/other player.xml",
            [&](pugi::xml_node root) { player->readXml(root); });
    if (!playerFile.empty()) {
        // Starts from a fresh player, so nothing from the default player read above mixes with the
        // one from the file.
        player = std::make_unique<game::gPlayer_Solitaire>();
        if (!readPlayerFile(playerFile, *player, error)) {
            return false;
        }
    }
    // Set after either source has been read, so the argument overrides what the player file says
    // about the tutorial.
    player->setPassedTutorial(!tutorial);
    withXml("data/share/main/other cards_faces.xml",
            [&](pugi::xml_node root) { p.sheet.readFaces(root); });
    std::string faces = p.sheet.facesFile(player->counter(game::kPlayerFacesId));
    if (faces.empty()) {
        // A player whose card faces are not in the list gets the faces with id 0.
        faces = p.sheet.facesFile(0);
    }
    if (!faces.empty()) {
        p.sheetTexture = g_repository->getTexture(faces);
        if (p.sheetTexture != nullptr) {
            p.sheet.setTexture(p.sheetTexture);
        }
    }
    p.sheet.setBackId(player->counter(game::kPlayerBackId));

    p.startMs = seed;
    p.elapsedMs = 0.0;
    p.clock.set(seed);
    p.random = std::make_unique<TC_RANDOM>(seed);
    auto host = std::make_unique<PlayHost>(p.hub, p.gameplay, p.menus);
    // p.host is held as a plain ToolHost, so this keeps the full type for the windows and the HUD.
    // It stays valid as long as p.host owns the object.
    PlayHost* playHost = host.get();
    p.host = std::move(host);
    p.host->setPlayer(std::move(player), 0);
    // Must come before loadMenus, which translates the window labels with these texts.
    p.host->loadStrings(defaultStringsFile());
    p.menus = std::make_unique<TAM::gWindowManager>(nullptr);
    loadMenus(*p.menus, *playHost);

    game::sgContext context;
    context.hub = &p.hub;
    context.random = p.random.get();
    context.clock = &p.clock;
    context.sounds = p.sounds.get();
    // The game's HUD over the board; its buttons' events go straight to the scene.
    g_tableSounds = p.sounds.get();
    game::sgHudEnvironment hud;
    hud.hub = &p.hub;
    hud.fonts = &p.fonts;
    hud.sound = playHudSound;
    // The HUD is made while the scene's arguments are being put together, before p.gameplay is
    // assigned. The callback therefore looks the scene up when it is called instead of keeping a
    // pointer to it.
    hud.command = [&p](const std::string& name) {
        if (p.gameplay) {
            p.gameplay->namedEvent(name);
        }
    };
    hud.translate = [playHost](const std::string& key) { return playHost->text(key); };
    p.gameplay = std::make_unique<game::sgGameplay>(context, *p.host, &p.sheet, p.settings,
                                                    game::makeHud(hud));
    // The values belong to the scene, so the HUD can be connected to them only once the scene
    // exists.
    game::setHudValueSource(p.gameplay->hud(), &p.gameplay->values());

    // The match effect: a rising score text and sparks, sharing one emitter description.
    pugi::xml_node effect = p.settings.matchEffect();
    TS_PARTICLE_DESC desc;
    readParticleDesc(effect.child("emitter"), desc);
    p.textEffect.init(desc, 1000);
    p.textEffect.setFontAndText(
        p.fonts.findFont(effect.child("system_font").attribute("name").as_string()), u"test");
    p.sparkTexture =
        g_repository->getTexture(effect.child("system_sprite").attribute("name").as_string());
    if (p.sparkTexture != nullptr) {
        p.spark = std::make_unique<TC_QUAD>(p.sparkTexture);
        p.spark->setHotSpot(HS_MR);
    }
    p.sparkEffect.init(desc, 1000);
    // The quad is null when the sprite's texture was not found.
    p.sparkEffect.setQuad(p.spark.get());
    // The scene is given pointers to effects that live in Parts, so it has to be gone before
    // close() takes the spark apart.
    p.gameplay->setEffect("font", &p.textEffect);
    p.gameplay->setEffect("sprite", &p.sparkEffect);

    if (tutorial && !openTutorial(error)) {
        return false;
    }
    if (!p.gameplay->loadLevel(levelFile)) {
        error = "cannot read the level " + levelFile;
        return false;
    }
    return true;
}

void WindowTable::advance(float seconds) {
    Parts& p = *parts_;
    if (!p.gameplay) {
        return;
    }
    p.elapsedMs += static_cast<double>(seconds) * 1000.0;
    // Computed from the whole elapsed time, not by adding rounded steps: three frames of 1/60
    // second give 50 ms, where cutting each to 16 would give 48.
    p.clock.set(p.startMs + static_cast<uint32_t>(p.elapsedMs));
    g_frameDelta = seconds;
    // The clock and the frame time must be set before this, since the update runs on them. Signals
    // put off during the update go out after the scene and menus are done, and the callbacks of
    // closed windows follow, so neither interrupts an update halfway.
    p.gameplay->update();
    p.menus->update();
    p.hub.dispatchPending();
    p.host->runClosedWindows();
    p.sounds->update();
}

void WindowTable::draw() {
    if (parts_->gameplay) {
        parts_->gameplay->draw();
        // Menus need no test of their own: open() makes them before the scene, and close() drops
        // both together. They are drawn over the scene, and the tutorial over both.
        parts_->menus->render();
    }
    if (parts_->tutorial) {
        parts_->tutorial->render();
    }
}

void WindowTable::press(int32_t key) {
    // A key the tutorial takes goes no further. Otherwise the menus and the scene both get it,
    // whatever the menus did with it.
    if (parts_->tutorial && parts_->tutorial->keyDown()) {
        return;
    }
    if (parts_->gameplay) {
        parts_->menus->keyDown(key);
        parts_->gameplay->press(key);
    }
}

void WindowTable::release(int32_t key) {
    // Asked separately from the press, so the tutorial may take one and let the other through.
    if (parts_->tutorial && parts_->tutorial->keyUp()) {
        return;
    }
    if (parts_->gameplay) {
        parts_->menus->keyUp(key);
        parts_->gameplay->release(key);
    }
}

void WindowTable::pointerMoved() {
    if (parts_->tutorial && parts_->tutorial->mouseMove()) {
        return;
    }
    if (parts_->gameplay) {
        parts_->menus->mouseMove();
        parts_->gameplay->pointerMoved();
    }
}

void WindowTable::close() {
    Parts& p = *parts_;
    // The windows go first because they refer to the host. The tutorial is released while the hub
    // and player still exist, the scene goes before the host it refers to, and the host before the
    // tutorial it points to.
    p.menus.reset();
    if (p.tutorial) {
        p.tutorial->release();
    }
    p.gameplay.reset();
    g_tableSounds = nullptr;
    p.host.reset();
    p.tutorial.reset();
    // With no repository there is nowhere to return textures or remove folders, so the rest is
    // left to the destructors.
    if (g_repository == nullptr) {
        return;
    }
    // The effect lets go of the quad before it is destroyed, and the quad goes before the texture
    // it was made from.
    p.sparkEffect.setQuad(nullptr);
    p.spark.reset();
    if (p.sparkTexture != nullptr) {
        g_repository->releaseTexture(p.sparkTexture);
        p.sparkTexture = nullptr;
    }
    if (p.sheetTexture != nullptr) {
        p.sheet.setTexture(nullptr);
        g_repository->releaseTexture(p.sheetTexture);
        p.sheetTexture = nullptr;
    }
    p.fonts.clear();
    if (p.sounds) {
        p.sounds->closeGroup("sounds");
        p.sounds.reset();
    }
    g_repository->purge();
    // Folders come off in the reverse order of adding, so the ones added first are removed last.
    for (auto it = p.folders.rbegin(); it != p.folders.rend(); ++it) {
        g_repository->removeFolder(*it);
    }
    p.folders.clear();
    g_repository->purge();
}

// Null when the table was opened without the tutorial.
game::TC_TUTORIAL* WindowTable::tutorial() {
    return parts_->tutorial.get();
}

game::sgGameplay& WindowTable::gameplay() {
    // There is no test here: call it only after open() has succeeded and before close().
    return *parts_->gameplay;
}

bool WindowTable::windowsOpen() const {
    const Parts& p = *parts_;
    // A window still waiting in the queue counts as open. Before open() and after close() the
    // answer is false.
    return p.menus && (!p.menus->stack().empty() || !p.menus->queued().empty());
}

ToolHost& WindowTable::host() {
    return *parts_->host;
}

} // namespace level_tool
