/*
 * Queues notices of results and bonuses and shows one of them per showing of the window. Queueing
 * only appends to pending_; onShowBegin moves the front notice into current_ and blocks the
 * level's input. The sound plays in onShow, onShown asks for the hide at once, and onHidden
 * unblocks the input and runs the notice's continuation.
 */
#include "game/screens/window_level_score.h"

#include "engine/gui/label.h"
#include "game/gameplay/scoring.h"
#include "game/screens/screen_host.h"

namespace game {

sgWindowSettings readWindowSettings(const pugi::xml_node& element) {
    sgWindowSettings settings;
    for (pugi::xml_node entry : element.child("settings").children()) {
        // Nodes that are not elements and entries without a key are skipped. A missing "settings"
        // element has no children, so the map comes back empty.
        if (entry.type() == pugi::node_element && entry.attribute("key")) {
            settings[entry.attribute("key").as_string()] = entry.attribute("value").as_string();
        }
    }
    return settings;
}

std::string settingOf(const sgWindowSettings& settings, const std::string& key) {
    auto found = settings.find(key);
    return found != settings.end() ? found->second : std::string();
}

std::u16string resultText(const sgScreenHost& host, const sgWindowSettings& settings, int32_t kind,
                          int32_t value) {
    if (kind == 0) {
        return host.text(settingOf(settings, "word_strike"));
    }
    if (kind == 1) {
        return host.text(settingOf(settings, "word_spare"));
    }
    // One pin reads "1 pin", not "1 pins", where the window names a format for it.
    std::string key = settingOf(
        settings, value == 1 && settings.count("word_one") != 0 ? "word_one" : "word_other");
    std::u16string format = host.text(key);
    std::u16string text = formatWithValue(format, value);
    // Lengths are counted in UTF-16 units: a format of 7 units allows a text of at most 12.
    if (text.size() > format.size() + 5) {
        text.resize(format.size() + 5);
    }
    return text;
}

SG_WINDOW_LEVEL_SCORE::SG_WINDOW_LEVEL_SCORE(const pugi::xml_node& element, sgScreenHost& host)
    : G_WINDOW(element), host_(host), settings_(readWindowSettings(element)) {}

void SG_WINDOW_LEVEL_SCORE::add(Notice notice) {
    pending_.push_back(std::move(notice));
}

void SG_WINDOW_LEVEL_SCORE::setResult(int32_t kind, int32_t value, std::function<void()> onClosed) {
    static const char* const kSounds[] = {"sound_strike", "sound_spare", "sound_other"};
    // Any kind but 0 and 1 takes the last sound, just as resultText treats it as a count of pins.
    const char* sound = kSounds[kind == 0 ? 0 : (kind == 1 ? 1 : 2)];
    add({resultText(host_, settings_, kind, value), settingOf(settings_, sound),
         std::move(onClosed)});
}

void SG_WINDOW_LEVEL_SCORE::setBonus(const std::u16string& text, std::function<void()> onClosed) {
    add({text, settingOf(settings_, "sound_bonus"), std::move(onClosed)});
}

void SG_WINDOW_LEVEL_SCORE::onShowBegin() {
    if (!pending_.empty()) {
        current_ = std::move(pending_.front());
        pending_.pop_front();
    } else {
        current_.onClosed = nullptr; // shown again without a new notice: the old text only
    }
    if (TAM::TC_GUI_OBJECT* label = gui().find(1); label && label->type == TAM::GUI_TYPE_WLABEL) {
        static_cast<TAM::TC_GUI_WLABEL*>(label)->setText(current_.text);
    }
    // Paired with the unblock in onHidden, so each showing must be followed by a hide for the
    // board to get its input back.
    host_.levelCommand("level_block_input");
}

void SG_WINDOW_LEVEL_SCORE::onShow() {
    if (!current_.sound.empty()) {
        host_.playSound(current_.sound);
    }
}

void SG_WINDOW_LEVEL_SCORE::onShown() {
    hide(false);
}

void SG_WINDOW_LEVEL_SCORE::onHidden() {
    // Input is released before the continuation runs, so a continuation that blocks it again has
    // the last word.
    host_.levelCommand("level_unblock_input");
    // Taken out first: the continuation may queue the next notice.
    std::function<void()> onClosed = std::move(current_.onClosed);
    // A moved-from std::function may still hold something; clearing it ensures the continuation
    // runs once.
    current_.onClosed = nullptr;
    if (onClosed) {
        onClosed();
    }
}

} // namespace game
