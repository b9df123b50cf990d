#pragma once
// The gameplay HUD: the windows that lie over the board while a level is played. Each shows
// named values the gameplay and the player broadcast (signal 15) in the text widgets its links
// name, and turns clicks on the widgets its actions name into named events for the level.
//
//   sgHUD_Base             links and actions
//   sgHUD_LevelProgress    the pins picture and the roll boxes of the frame
//   sgHUD_Multipler        the multiplier meter
//   sgHUD_ButtonWithLabel  a booster or menu button with its amount
#include "engine/core/any.h"
#include "engine/core/events.h"
#include "engine/graphics/font.h"
#include "engine/gui/window.h"
#include "engine/gui/window_manager.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TAM {
class TC_GUI_IMAGE;
}

namespace game {

class sgCard;

// What every HUD window is given by the factory.
struct sgHudEnvironment {
    // The hub the gameplay raises its signals on; must outlive the windows.
    TAM::gEventHub* hub = nullptr;
    // The gameplay's shown values (may be set later with sgHUD_Base::setValueSource).
    const TAM::gAnyDict* values = nullptr;
    // Where a clicked action's event name goes (the game's level commands).
    std::function<void(const std::string&)> command;
    // The fonts the roll counts are written in; null: no counts drawn.
    const TAM::gFontList* fonts = nullptr;
    // Plays a click sound by name (the group "sounds").
    TAM::G_WINDOW::SoundPlayer sound = nullptr;
    // The localized text of a key: the wide labels' layout texts are keys, translated when a
    // window is made. Empty: the texts stay as they are.
    std::function<std::u16string(const std::string&)> translate;
};

struct sgHudLink {
    std::string param;
    std::string replaceIn;
    std::string replaceOut;
};

// The text a dynamic value shows: integers in decimal, reals in their shortest form, texts as
// they are, booleans as 1 or 0; anything else as nothing.
std::string hudValueText(const TAM::gAny& value);

class sgHUD_Base : public TAM::G_WINDOW, public TAM::gListener {
public:
    sgHUD_Base(const pugi::xml_node& element, const sgHudEnvironment& environment);
    ~sgHUD_Base() override;

    // An action's event name goes to the game; other ids do nothing.
    void onCommand(int32_t id) override;
    // Fills the linked widgets from the value source when the window opens.
    void onShowBegin() override;

    // The first link (by id) showing this name gets the value's text.
    virtual void showValue(const std::string& name, const TAM::gAny& value);

    void setValueSource(const TAM::gAnyDict* values) { values_ = values; }
    const TAM::gAnyDict* valueSource() const { return values_; }
    const std::map<int32_t, sgHudLink>& links() const { return links_; }
    const std::map<int32_t, std::string>& actions() const { return actions_; }

protected:
    virtual void onLevelStarted() {}
    virtual void onCardsMatched(sgCard*, sgCard*) {}
    virtual void onStockpileEmpty() {}
    const sgHudEnvironment& environment() const { return environment_; }

private:
    static void levelStarted(void* self);
    static void cardsMatched(void* self, sgCard* a, sgCard* b);
    static void stockpileEmpty(void* self);
    static void namedValue(void* self, const std::string& name, TAM::gAny* value);

    sgHudEnvironment environment_;
    const TAM::gAnyDict* values_ = nullptr;
    std::map<int32_t, sgHudLink> links_;
    std::map<int32_t, std::string> actions_;
};

class sgHUD_LevelProgress : public sgHUD_Base {
public:
    sgHUD_LevelProgress(const pugi::xml_node& element, const sgHudEnvironment& environment);

    void render() override;
    void onAttach() override;

    const std::vector<int32_t>& rolls() const { return rolls_; }
    int32_t shownRollBoxes() const { return shownRollBoxes_; }
    // The frame the pins picture shows (the pins knocked down so far).
    int32_t pinsFrame() const { return pinsFrame_; }
    int32_t pinsColumns() const { return pinsColumns_; }
    int32_t pinsRows() const { return pinsRows_; }
    float scoreShiftX() const { return scoreShiftX_; }
    float scoreShiftY() const { return scoreShiftY_; }
    // Where the roll boxes were drawn in the last render, and the counts written in them.
    struct DrawnBox {
        float x, y;
        int32_t count; // -1: an empty box
    };
    const std::vector<DrawnBox>& lastDrawn() const { return lastDrawn_; }

protected:
    void onLevelStarted() override;
    void onCardsMatched(sgCard* a, sgCard* b) override;
    void onStockpileEmpty() override;

private:
    void showPinsFrame(int32_t frame);

    int32_t pinsColumns_ = 11;
    int32_t pinsRows_ = 1;
    std::vector<int32_t> rolls_;
    int32_t shownRollBoxes_ = 2;
    int32_t pinsFrame_ = 0;
    float scoreShiftX_ = 0.0f;
    float scoreShiftY_ = 0.0f;
    pugi::xml_document fontElement_;
    TAM::TS_FONT_REF scoreFont_;
    std::vector<DrawnBox> lastDrawn_;
};

class sgHUD_Multipler : public sgHUD_Base {
public:
    sgHUD_Multipler(const pugi::xml_node& element, const sgHudEnvironment& environment);

    void onAttach() override;
    void onSecond() override;
    void showValue(const std::string& name, const TAM::gAny& value) override;

    // The frame the meter shows; -1 before any was chosen.
    int32_t meterFrame() const { return meterFrame_; }
    uint32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }
    uint32_t frames() const { return frames_; }
    // Chooses the frame from the value multipler_percent.
    void updateMeter();

protected:
    void onCardsMatched(sgCard* a, sgCard* b) override;

private:
    float percent() const;

    uint32_t columns_ = 3;
    uint32_t rows_ = 6;
    uint32_t frames_ = 10;
    int32_t meterFrame_ = -1;
    // The last multipler_percent heard, for a window without a value source.
    float heardPercent_ = 0.0f;
};

class sgHUD_ButtonWithLabel : public sgHUD_Base {
public:
    using sgHUD_Base::sgHUD_Base;
};

// The HUD window list the gameplay loads.
inline constexpr const char* kHudWindowList =
    "data/share/main/game_process/windows all_windows.xml";

// The HUD factory: a window for "SG_HUD_BASE", "SG_HUD_LEVEL_PROGRESS", "HUD_MULTIPLER" and
// "SG_HUD_BUTTON_LABEL" with a non-empty _name; nothing for anything else.
TAM::G_WINDOW* createHudWindow(const pugi::xml_document& document,
                               const sgHudEnvironment& environment);
TAM::gWindowManager::Factory makeHudFactory(const sgHudEnvironment& environment);
// A window manager with the HUD factory, loaded from the window list (an empty manager when
// the list cannot be read).
std::unique_ptr<TAM::gWindowManager> makeHud(const sgHudEnvironment& environment,
                                             const std::string& windowList = kHudWindowList);
// Replaces the text of every wide label of the window by the translation of that text.
void translateLabels(TAM::G_WINDOW& window,
                     const std::function<std::u16string(const std::string&)>& translate);
// Gives every HUD window of the manager the gameplay's values as its value source.
void setHudValueSource(TAM::gWindowManager& hud, const TAM::gAnyDict* values);

} // namespace game
