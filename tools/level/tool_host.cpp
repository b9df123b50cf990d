/*
 * Stands in for the game around a level: it answers the scene's questions from one player and a
 * ten-level catalogue, and keeps what the scene would show in lists. setPlayer comes before play,
 * since without a player counters read 0 and writes to them are dropped. Counter changes go from
 * the player through onCounterChanged to the event hub, and callbacks of shown results wait until
 * runClosedWindows.
 */
#include "tools/level/tool_host.h"

#include "engine/resources/string_table.h"
#include "game/gameplay/signals.h"
#include "tools/level/level_check.h"

namespace level_tool {

ToolHost::ToolHost(TAM::gEventHub& hub) : hub_(hub) {
    pugi::xml_document pack;
    pugi::xml_node element = pack.append_child("pack");
    element.append_attribute("name") = kPackName;
    pugi::xml_node levels = element.append_child("levels");
    // Only file names are registered here, level0.xml to level9.xml; no level is read.
    for (int32_t i = 0; i < kPackLevels; ++i) {
        levels.append_child("level").append_attribute("file") =
            ("level" + std::to_string(i) + ".xml").c_str();
    }
    catalogue_.addPack(element, "Pack01");
    catalogue_.setCurrentPackName(kPackName);
    catalogue_.setCurrentLevelIndex(0);
}

ToolHost::~ToolHost() {
    if (player_) {
        player_->counters().setObserver(nullptr, nullptr);
    }
}

void ToolHost::setPlayer(std::unique_ptr<game::gPlayer_Solitaire> player, int32_t levelIndex) {
    // The observer holds a bare pointer to this host, so the outgoing player loses it before being
    // replaced.
    if (player_) {
        player_->counters().setObserver(nullptr, nullptr);
    }
    player_ = std::move(player);
    catalogue_.setCurrentLevelIndex(levelIndex);
    if (!player_) {
        return;
    }
    if (player_->findPack(kPackName) == nullptr) {
        player_->openPack(kPackName);
    }
    // The level being played is open, with every level before it, as if reached in order.
    game::gPackRecord* record = player_->findPack(kPackName);
    // Level indexes start at 0, so index 3 needs four records. The record is looked up again after
    // each opening, so the loop does not rely on the earlier pointer staying valid.
    while (static_cast<int32_t>(record->levels.size()) <= levelIndex) {
        player_->openNextLevel(kPackName);
        record = player_->findPack(kPackName);
    }
    // Attached last, so nothing done while preparing the pack is raised on the hub.
    player_->counters().setObserver(this, &ToolHost::onCounterChanged);
}

void ToolHost::onCounterChanged(void* self, const std::string& key, TAM::gAny& value) {
    static_cast<ToolHost*>(self)->hub_.raiseNamed(game::SIGNAL_NAMED_VALUE, key, &value);
}

int32_t ToolHost::counter(const std::string& name) const {
    return player_ ? player_->counter(name) : 0;
}

void ToolHost::setCounter(const std::string& name, int32_t value) {
    if (player_) {
        player_->setCounter(name, value);
    }
}

bool ToolHost::openLevelFile(const std::string& path, pugi::xml_document& document) {
    // Bounded and regular files only, like every verb's first read of it.
    std::string text;
    // The details of a failed read stay here; the caller learns only that it failed.
    Problem problem;
    return readLevelFile(path, text, problem) &&
           static_cast<bool>(document.load_buffer(text.data(), text.size()));
}

bool ToolHost::passedTutorial() const {
    return player_ && player_->passedTutorial();
}

std::vector<std::vector<int32_t>> ToolHost::currentPackSheet() {
    return game::packSheet(catalogue_.currentPackRecord(player_.get()), kPackLevels);
}

// Points into the player's own record, so what the caller writes there changes the stored
// progress; null when the level has no record.
std::vector<int32_t>* ToolHost::currentLevelRecord() {
    game::gLevelInfo* record = catalogue_.currentLevelRecord(player_.get());
    return record ? &record->progress : nullptr;
}

void ToolHost::levelWon() {
    if (player_) {
        catalogue_.levelWon(player_.get());
    }
}

int32_t ToolHost::perfectPacks(int32_t minimum, int32_t difficulty) const {
    return player_ ? player_->perfectPacks(minimum, difficulty) : 0;
}

bool ToolHost::allPacksReached(int32_t difficulty) const {
    return catalogue_.allPacksReached(player_.get(), difficulty);
}

void ToolHost::awardTrophy(const std::string& name, int32_t value) {
    trophyChecks.emplace_back(name, value);
}

void ToolHost::showScoreResult(int32_t result, int32_t specials, std::function<void()> onClosed) {
    Notice notice;
    notice.isResult = true;
    notice.result = result;
    notice.pins = specials;
    notices_.push_back(notice);
    // An empty callback is not kept, as calling an empty std::function throws.
    if (onClosed) {
        closing_.push_back(std::move(onClosed));
    }
}

void ToolHost::showScoreMessage(const std::u16string& text) {
    Notice notice;
    notice.text = text;
    notices_.push_back(notice);
}

void ToolHost::showFinish(int32_t, int32_t, const std::u16string&, const std::u16string&, bool) {
    openedWindows.push_back("gameplay_finish");
}

void ToolHost::runClosedWindows() {
    // The list is emptied before the calls: a callback that shows another result adds to the new
    // list, which waits for the next call, and the loop's vector stays unchanged.
    std::vector<std::function<void()>> closing = std::exchange(closing_, {});
    for (auto& callback : closing) {
        callback();
    }
}

bool ToolHost::loadStrings(const std::string& file) {
    pugi::xml_document document;
    if (!document.load_file(file.c_str())) {
        return false;
    }
    TAM::gStringTable table;
    table.load(document);
    for (const TAM::gStringEntry& entry : table.entries()) {
        // emplace keeps an existing entry, so the first text loaded for a key wins, also across
        // several files.
        strings_.emplace(entry.key, entry.value);
    }
    return true;
}

std::u16string ToolHost::text(const std::string& key) const {
    auto found = strings_.find(key);
    return TAM::utf8ToUtf16(found != strings_.end() ? found->second : key);
}

} // namespace level_tool
