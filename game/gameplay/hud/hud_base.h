#pragma once
// sgHUD_Base: a HUD window over the board. It shows the named values the gameplay and the
// player broadcast (signal 15) in the text widgets its links name, and turns clicks on the
// widgets its actions name into named events for the level.
#include "engine/core/any.h"
#include "engine/core/events.h"
#include "engine/graphics/font.h"
#include "engine/gui/window.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>

namespace TAM {
class TC_GUI_IMAGE;
class TC_QUAD;
struct TS_TEXTURE;
} // namespace TAM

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

namespace hud_detail {
// The image widget with this id, or null.
TAM::TC_GUI_IMAGE* imageWidget(TAM::G_WINDOW& window, int32_t id);
// Cuts a picture into a grid, shows its first cell at the size of a cell, centred.
void cutIntoGrid(TAM::TC_QUAD& quad, const TAM::TS_TEXTURE* texture, int32_t columns, int32_t rows);
} // namespace hud_detail

} // namespace game
