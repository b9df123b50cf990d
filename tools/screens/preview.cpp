/*
 * Shows the game's menu windows over the real data files and a made-up player, and is itself the
 * host those windows question. load builds in order of need: data folders, texts and sounds, shop,
 * trophies and packs, the sample player, and last the windows; unload takes it apart with the
 * windows first. show then picks windows by name, and the frame and input calls go straight to the
 * window manager, so they need a load that got as far as making it. Commands to play a level are
 * only printed.
 */
#include "tools/screens/preview.h"

#include "engine/audio/sound_manager.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/plist_resource.h"
#include "engine/resources/repository.h"
#include "engine/service/game_service.h"
#include "game/app/data_files.h"
#include "game/gameplay/bowling.h"
#include "game/progression/language.h"
#include "game/progression/statistics.h"
#include "game/screens/finish_panel.h"
#include "game/screens/window_factory.h"
#include "game/screens/window_level_score.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace game {

namespace {

constexpr const char* kTrophiesFile = "data/share/main/other trophies.xml";
constexpr const char* kPlayerFile = "data/share/main/other player.xml";
constexpr const char* kWindowSet = "data/share/main/other scenes.xml";

// The sample player's history: the first frames of the first pack, one of each kind, and
// counters that earn a few trophies (some on the first page) and leave the rest locked.
const std::vector<std::vector<int32_t>> kSampleFrames = {{10}, {7, 3}, {6, 2}};
// With PINFALL_SCREENS_SAMPLE=pack_done: the first pack bowled through, every frame a strike,
// which opens the second pack.
const std::vector<std::vector<int32_t>> kPackDoneFrames = {{10}, {10}, {10}, {10}, {10},
                                                           {10}, {10}, {10}, {10}, {10, 10, 10}};
const struct {
    const char* counter;
    int32_t value;
} kSampleCounters[] = {{kPlayerJokerCounter, 12},    {kPlayerShuffleCounter, 60},
                       {kPlayerStrikeCounterMax, 3}, {kPlayerMoney, 1500},
                       {kPlayerJokerAmount, 2},      {kPlayerShuffleAmount, 1},
                       {kPlayerStrikeCounter, 1}};

// What the notices call the sample frame: strike, spare or open, judged as a level of ten pins.
int32_t resultKind(const std::vector<int32_t>& rolls) {
    return frameResult(rolls, 10, static_cast<int32_t>(rolls.size()), false);
}

// False means only that the document is missing; whatever load returns is dropped, so a caller
// that cares captures it. The document is released right after load, which therefore must not keep
// nodes of it.
template <typename Load> bool readXml(const std::string& name, Load load) {
    pugi::xml_document* document = TAM::g_repository->getXml(name);
    if (document == nullptr) {
        return false;
    }
    load(*document);
    TAM::g_repository->releaseData(name);
    return true;
}

// The game's own choice of language: "lang" of game.plist, "auto" following the locale.
std::string chosenLanguage() {
    // Stays empty when the settings are missing or "lang" is not a string; chooseLanguage then
    // decides from an empty setting and the locale.
    std::string setting;
    if (TAM::gPlistResource settings =
            TAM::readPlistResource(*TAM::g_repository, TAM::kGameSettingsName)) {
        if (const TAM::gAnyMap* map = settings.value.as<TAM::gAnyMap>()) {
            auto lang = map->find("lang");
            if (lang != map->end() && lang->second.is<std::string>()) {
                setting = *lang->second.as<std::string>();
            }
        }
    }
    gLanguageChoice language = chooseLanguage(setting, gLocaleEnvironment::fromProcess());
    if (!language.warning.empty()) {
        std::fprintf(stderr, "pinfall-screens: %s\n", language.warning.c_str());
    }
    return language.language;
}

} // namespace

gScreensPreview::gScreensPreview() = default;

gScreensPreview::~gScreensPreview() {
    unload();
}

// A false return can leave the parts made so far in place; unload copes with that, as it checks
// what exists before giving it back.
bool gScreensPreview::load(std::string& error) {
    if (TAM::g_repository == nullptr) {
        error = "no repository";
        return false;
    }
    folders_ = std::make_unique<TAM::gDataFolders>(*TAM::g_repository);
    folders_->addGameFolders();
    folders_->addListed();
    // Any answer but 1 counts as a language without a folder, and English takes its place.
    if (folders_->add("data/" + chosenLanguage(), true) != 1) {
        folders_->add("data/en", true);
    }
    // Fonts, sounds and card faces may be missing without ending the load; the string table may
    // not.
    readXml(kFontsFile, [&](pugi::xml_document& d) { fontList_.loadFonts(d.document_element()); });
    if (!readXml(kStringsFile, [&](pugi::xml_document& d) { table_.load(d); })) {
        error = "no string table";
        return false;
    }
    sounds_ = std::make_unique<TAM::TC_SOUND_MANAGER>();
    readXml(kSoundFile, [&](pugi::xml_document& d) { sounds_->loadSounds(d.document_element()); });
    sounds_->openGroup("sounds");
    if (!readSampleData(error)) {
        return false;
    }
    makeSamplePlayer();
    readXml("data/share/main/other cards_faces.xml",
            [&](pugi::xml_document& d) { cardLook_.readFaces(d.document_element()); });
    // The texture is kept in facesImage_ as well as in the card look, because unload has to hand
    // that same pointer back to the repository.
    if (std::string faces = cardLook_.facesFile(0); !faces.empty()) {
        facesImage_ = TAM::g_repository->getTexture(faces);
        cardLook_.setTexture(facesImage_);
    }
    if (players_.current() != nullptr) {
        cardLook_.setBackId(players_.current()->counter(kPlayerBackId));
    }
    // The windows ask their hosts for what they show as they are made.
    setScreenHost(this);
    setPlayScreenHost(this);
    windows_ = std::make_unique<TAM::gWindowManager>(&createWindow);
    if (!windows_->loadWindowSet(kWindowSet)) {
        error = "the window set could not be read";
        return false;
    }
    // The sample player became current before there were windows to greet it.
    windows_->refreshAll();
    return true;
}

bool gScreensPreview::readSampleData(std::string& error) {
    if (!readXml(kShopFile, [&](pugi::xml_document& d) { shop_.load(d.document_element()); })) {
        error = std::string("no ") + kShopFile;
        return false;
    }
    // Starts false so that a missing file, for which the lambda never runs, ends the same way as a
    // file whose trophies do not load.
    bool trophiesRead = false;
    readXml(kTrophiesFile,
            [&](pugi::xml_document& d) { trophiesRead = trophies_.load(d.document_element()); });
    if (!trophiesRead) {
        error = std::string("no trophies in ") + kTrophiesFile;
        return false;
    }
    // createPlayer copies this template, so it has to be filled before makeSamplePlayer runs.
    if (!readXml(kPlayerFile,
                 [&](pugi::xml_document& d) { template_.readXml(d.document_element()); })) {
        error = std::string("no ") + kPlayerFile;
        return false;
    }
    std::string missing;
    if (!catalogue_.loadPacks(*TAM::g_repository, folders_->password(), &missing)) {
        error = "the packs could not be read: " + missing;
        return false;
    }
    // Tells unload that there are packs to release; it stays false if loading them failed.
    packsLoaded_ = true;
    return true;
}

namespace {

// An evening's statistics: 26 frames, the last 20 of them in the chart.
void addSampleStatistics(gPlayer_Solitaire& player) {
    // Both tables run from the oldest frame to the newest and are read with the same index, so
    // they need equal lengths of at least kStatFramesKept.
    static constexpr int32_t kPins[] = {10, 7, 9, 10, 10, 4, 8,  10, 6,  9,
                                        10, 3, 7, 10, 9,  5, 10, 8,  10, 10};
    static constexpr int32_t kKinds[] = {0, 2, 1, 0, 0, 2, 1, 0, 2, 1,
                                         0, 2, 2, 0, 1, 2, 0, 1, 0, 0};
    // The totals agree with each other: 10 strikes, 6 spares and 10 open frames make the 26
    // frames. The slot formula below repeats that 26, so a change to one means a change to the
    // other.
    const struct {
        const char* name;
        int32_t value;
    } totals[] = {{kStatFrames, 26},    {kStatStrikes, 10},     {kStatSpares, 6},
                  {kStatOpen, 10},      {kStatPins, 204},       {kStatJokers, 5},
                  {kStatReshuffles, 3}, {kStatCoins, 4380},     {kStatBestEasy, 187},
                  {kStatBestHard, 96},  {kStatStrikeRunMax, 3}, {kStatSeconds, 4520}};
    for (const auto& total : totals) {
        player.setCounter(total.name, total.value);
    }
    // 26 frames played: the oldest of the last 20 lies in slot 26 mod 20.
    for (int32_t i = 0; i < kStatFramesKept; ++i) {
        // With 20 frames kept, i = 0 gives (26 - 20 + 0) % 20 = slot 6, i = 14 wraps round to slot
        // 0, and the newest, i = 19, lands in slot 5.
        int32_t slot = (26 - kStatFramesKept + i) % kStatFramesKept;
        player.setCounter(lastPinsKey(slot), kPins[i]);
        player.setCounter(lastKindKey(slot), kKinds[i]);
    }
}

} // namespace

// Expects that neither name is taken yet, since createPlayer answers null for a name in use. The
// second player gets no history and stays as the template made it.
void gScreensPreview::makeSamplePlayer() {
    gPlayer_Solitaire* sample = createPlayer(u"Player");
    createPlayer(u"Rookie");
    for (const auto& entry : kSampleCounters) {
        sample->setCounter(entry.counter, entry.value);
    }
    addSampleStatistics(*sample);
    const char* wanted = std::getenv("PINFALL_SCREENS_SAMPLE");
    const std::vector<std::vector<int32_t>>& history =
        wanted != nullptr && std::string(wanted) == "pack_done" ? kPackDoneFrames : kSampleFrames;
    if (catalogue_.packCount() > 0) {
        catalogue_.selectPack(0);
        // A pack shorter than the history takes only as many frames as it has levels.
        int32_t frames = std::min<int32_t>(static_cast<int32_t>(history.size()),
                                           catalogue_.currentPack()->levelCount());
        for (int32_t i = 0; i < frames; ++i) {
            // The record and levelWon both go by the current level, so the index moves first, and
            // the rolls are stored before the level is reported won.
            catalogue_.setCurrentLevelIndex(i);
            if (gLevelInfo* record = catalogue_.currentLevelRecord(sample)) {
                record->progress = history[static_cast<size_t>(i)];
            }
            catalogue_.levelWon(sample);
        }
        // Leaves the last filled level current: index 2 after the three sample frames, if the pack
        // has that many levels.
        catalogue_.setCurrentLevelIndex(frames - 1);
    }
    // Comes after the counters and frames because it checks the trophies, which are to be judged
    // on the finished history.
    setCurrentPlayer(sample);
}

// Returns the names that could not be shown. Names are split at commas and not trimmed, so a space
// after a comma becomes part of the name and has to match.
std::vector<std::string> gScreensPreview::show(const std::string& names) {
    std::vector<std::string> unknown;
    if (names.empty()) {
        showTitle();
        return unknown;
    }
    windows_->show("window_background", true);
    std::stringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
        // The game fills these as a frame ends or a trophy is earned; here the sample player's
        // last frame and first trophy stand in.
        if (windows_->find(name) != nullptr && name == "gameplay_score") {
            // Queued with its result instead of shown directly. If there is no such window, the
            // name falls through to show below and is reported as unknown.
            queueScoreNotice(0);
            continue;
        }
        // Recognised by type, not by name; an unknown name gives a null cast and passes on. The
        // panel gets the last sample frame, {6, 2}, with a sum of 8, whichever history the player
        // has.
        if (auto* panel = dynamic_cast<SG_FINISH_PANEL*>(windows_->find(name))) {
            const std::vector<int32_t>& rolls = kSampleFrames.back();
            panel->setResult(resultKind(rolls), rollSum(rolls));
            panel->setLevelInfo(rollTextWide(rolls, u" "), rollTextWide(rolls, u" "));
        }
        if (name == "trophy_get") {
            // Only the first earned trophy is sent, before the window is shown; with none earned
            // the window gets no message.
            for (size_t i = 0; i < trophies_.size(); ++i) {
                if (trophies_.at(i)->earned()) {
                    windows_->sendMessage(name, "set_trophy", static_cast<int32_t>(i));
                    break;
                }
            }
        }
        if (windows_->show(name, false) == nullptr) {
            unknown.push_back(name);
        }
    }
    return unknown;
}

// The frame number keeps growing and is wrapped when used: with three sample frames, number 3
// shows frame 0 again. Without the window the chain simply ends.
void gScreensPreview::queueScoreNotice(size_t frame) {
    auto* notice =
        windows_ ? dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(windows_->find("gameplay_score")) : nullptr;
    if (notice == nullptr) {
        return;
    }
    // The notice closes itself once it has shown; the next of the sample frames follows, so
    // that it stays in view and shows each kind of result in turn.
    const std::vector<int32_t>& rolls = kSampleFrames[frame % kSampleFrames.size()];
    notice->setResult(resultKind(rolls), rollSum(rolls),
                      [this, frame] { queueScoreNotice(frame + 1); });
    windows_->queue("gameplay_score", false);
}

// Can be called again, or after a load that stopped halfway, because each part is checked or left
// empty; the destructor relies on this.
void gScreensPreview::unload() {
    // Clears the host only if it is still this object, so a host set by someone else stays.
    if (screenHost() == this) {
        setScreenHost(nullptr);
    }
    if (playScreenHost() == this) {
        setPlayScreenHost(nullptr);
    }
    // The windows go while the fonts, card look, sounds and data they were built over still exist.
    windows_.reset();
    fontList_.clear();
    // The card look lets go of the texture before the repository takes it back.
    cardLook_.setTexture(nullptr);
    if (facesImage_ != nullptr && TAM::g_repository != nullptr) {
        TAM::g_repository->releaseTexture(facesImage_);
        facesImage_ = nullptr;
    }
    if (sounds_) {
        sounds_->closeGroup("sounds");
        sounds_.reset();
    }
    if (packsLoaded_ && TAM::g_repository != nullptr) {
        catalogue_.release(*TAM::g_repository);
        packsLoaded_ = false;
    }
    // The folders go last, after everything read through them has been given back.
    if (folders_) {
        folders_->removeAll();
        folders_.reset();
    }
}

void gScreensPreview::update() {
    windows_->update();
}

void gScreensPreview::render() {
    windows_->render();
}

void gScreensPreview::keyDown(int32_t key) {
    windows_->keyDown(key);
}

void gScreensPreview::keyUp(int32_t key) {
    windows_->keyUp(key);
}

void gScreensPreview::mouseMove() {
    windows_->mouseMove();
}

void gScreensPreview::playSound(const std::string& name) {
    if (sounds_) {
        sounds_->playSound("sounds", name);
    }
}

void gScreensPreview::showTitle() {
    for (const char* name : {"window_background", "title", "title_top", "title_logo"}) {
        windows_->show(name, false);
    }
}

void gScreensPreview::levelCommand(const std::string& name) {
    std::printf("level command: %s\n", name.c_str());
}

bool gScreensPreview::playerExists(const std::u16string& name) const {
    return players_.find(name) != nullptr;
}

// Null for an empty name, a name in use, or a player the list refuses. On success the list owns
// the copy and the returned pointer only borrows it.
gPlayer_Solitaire* gScreensPreview::createPlayer(const std::u16string& name) {
    if (name.empty() || playerExists(name)) {
        return nullptr;
    }
    auto copy = std::make_unique<gPlayer_Solitaire>(template_);
    copy->setName(name);
    gPlayer_Solitaire* made = copy.get();
    return players_.add(std::move(copy)) ? made : nullptr;
}

// Null leaves no current player and skips the trophy check. During load the windows do not exist
// yet, hence the test before the refresh.
void gScreensPreview::setCurrentPlayer(gPlayer_Solitaire* player) {
    players_.setCurrent(player);
    if (player != nullptr) {
        trophies_.checkAllTrophies(player, catalogue_);
    }
    if (windows_) {
        windows_->refresh("title_top");
    }
}

// Only lowers the running flag; the preview stays loaded until unload.
void gScreensPreview::quit() {
    TAM::TC_GAME::fGetGame()->running = false;
}

gPlayer_Solitaire* gScreensPreview::findPlayer(const std::u16string& name) const {
    return players_.find(name);
}

bool gScreensPreview::removePlayer(const std::u16string& name) {
    if (!players_.remove(name)) {
        return false;
    }
    if (windows_) {
        windows_->refresh("title_top");
    }
    return true;
}

const gShopItem* gScreensPreview::shopItem(const std::string& name) const {
    return shop_.shopItem(players_.current(), name);
}

// Prints both numbers counted from 1, so pack 0, level 2 reads "pack 1, level 3", and a level name
// only if there is one. The answer is false because no level is started.
bool gScreensPreview::startLevel(int32_t pack, int32_t level, const std::string& levelName) {
    std::printf("start level: pack %d, level %d%s%s\n", pack + 1, level + 1,
                levelName.empty() ? "" : ", ", levelName.c_str());
    return false;
}

} // namespace game
