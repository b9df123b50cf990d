#pragma once
// "gameplay_score": the short notice of a frame's result (strike, spare, the pins) or of a
// bonus, shown over the board and gone by itself. Notices queued one after another keep each
// its own text, sound and continuation, so two raised in one frame are both shown, in order.
#include "engine/gui/window.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

namespace game {

class sgScreenHost;

// The window files' settings: children of "settings" with key and value; a later key
// replaces an earlier one, a missing key reads as "".
using sgWindowSettings = std::map<std::string, std::string>;
sgWindowSettings readWindowSettings(const pugi::xml_node& element);
std::string settingOf(const sgWindowSettings& settings, const std::string& key);

// Kind 0 the "word_strike" text, 1 "word_spare", 2 the "word_other" format with value (or the
// "word_one" format when value is 1 and the window names one; at most the format's length + 5
// characters).
std::u16string resultText(const sgScreenHost& host, const sgWindowSettings& settings, int32_t kind,
                          int32_t value);

class SG_WINDOW_LEVEL_SCORE : public TAM::G_WINDOW {
public:
    SG_WINDOW_LEVEL_SCORE(const pugi::xml_node& element, sgScreenHost& host);

    // The next notice: a frame's result, or a bonus text. onClosed runs once that notice has
    // finished hiding. Call before queueing the window.
    void setResult(int32_t kind, int32_t value, std::function<void()> onClosed = {});
    void setBonus(const std::u16string& text, std::function<void()> onClosed = {});

    void onCommand(int32_t) override {}
    void onShowBegin() override;
    void onShow() override;
    void onShown() override;
    void onHidden() override;

    // The notice on the screen (or the last one shown) and how many wait.
    const std::u16string& shownText() const { return current_.text; }
    const std::string& sound() const { return current_.sound; }
    size_t waiting() const { return pending_.size(); }

private:
    struct Notice {
        std::u16string text;
        std::string sound;
        std::function<void()> onClosed;
    };
    void add(Notice notice);

    sgScreenHost& host_;
    sgWindowSettings settings_;
    std::deque<Notice> pending_;
    Notice current_;
};

} // namespace game
