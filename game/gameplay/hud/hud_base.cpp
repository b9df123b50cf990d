/*
 * Turns XML settings into live HUD text. A link ties a widget id to a value name, and an action
 * ties a button id to a command string. Text reaches the widgets by two paths, both ending in
 * showValue: onShowBegin pulls the current values when the window is about to appear, and the
 * named-value signal pushes later changes. hudValueText makes the text, which the link's
 * replacement may then alter. Button presses go the other way, from onCommand to the environment's
 * command callback.
 */
#include "game/gameplay/hud/hud_base.h"

#include "engine/gui/button.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/xml_values.h"
#include "game/gameplay/hud/hud_button_label.h"
#include "game/gameplay/signals.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// The search resumes after the inserted text, so replacing "0" with "00" ends instead of finding
// its own output again. An empty from would match at every position and never finish; showValue
// calls this only with a non-empty one.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace

namespace hud_detail {

TAM::TC_GUI_IMAGE* imageWidget(TAM::G_WINDOW& window, int32_t id) {
    TAM::TC_GUI_OBJECT* widget = window.gui().find(id);
    // The type tag is what makes the static_cast below valid; a missing id and a widget of another
    // kind both give null.
    if (widget == nullptr || widget->type != TAM::GUI_TYPE_IMAGE) {
        return nullptr;
    }
    return static_cast<TAM::TC_GUI_IMAGE*>(widget);
}

void cutIntoGrid(TAM::TC_QUAD& quad, const TAM::TS_TEXTURE* texture, int32_t columns,
                 int32_t rows) {
    if (columns < 1 || rows < 1) {
        return;
    }
    // Without a texture the quad's present size is divided instead. Cell sizes drop their
    // fraction: a width of 100 over 3 columns gives 33.
    float width = texture != nullptr ? static_cast<float>(texture->width) : quad.width();
    float height = texture != nullptr ? static_cast<float>(texture->height) : quad.height();
    quad.setFrame(columns, rows, 0, false);
    quad.setSize(std::trunc(width / static_cast<float>(columns)),
                 std::trunc(height / static_cast<float>(rows)));
    quad.setHotSpot(TAM::HS_MID);
}

} // namespace hud_detail

std::string hudValueText(const TAM::gAny& value) {
    if (const int32_t* i = value.as<int32_t>()) {
        return std::to_string(*i);
    }
    if (const uint32_t* u = value.as<uint32_t>()) {
        return std::to_string(*u);
    }
    // long and long long are distinct types even where their widths match, so each needs its own
    // test.
    if (const long* l = value.as<long>()) {
        return std::to_string(*l);
    }
    if (const long long* l = value.as<long long>()) {
        return std::to_string(*l);
    }
    if (const int16_t* s = value.as<int16_t>()) {
        return std::to_string(*s);
    }
    if (const std::string* text = value.as<std::string>()) {
        return *text;
    }
    if (const bool* b = value.as<bool>()) {
        return *b ? "1" : "0";
    }
    double real = 0.0;
    if (const float* f = value.as<float>()) {
        real = *f;
    } else if (const double* d = value.as<double>()) {
        real = *d;
    } else {
        // A type not tested above gives an empty text, the same as an empty string does.
        return {};
    }
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 2.50 becomes "2.5" and 1234567.0
    // becomes "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", real);
    return buffer;
}

// --- sgHUD_Base ----------------------------------------------------------------------------

sgHUD_Base::sgHUD_Base(const pugi::xml_node& element, const sgHudEnvironment& environment)
    : G_WINDOW(element), environment_(environment), values_(environment.values) {
    pugi::xml_node settings = element.child("SETTINGS");
    // A later entry with the same id replaces an earlier one.
    for (pugi::xml_node link : settings.child("links").children()) {
        if (link.type() != pugi::node_element || !link.attribute("id")) {
            continue;
        }
        links_[link.attribute("id").as_int()] = {link.attribute("param").as_string(),
                                                 link.attribute("replace_in").as_string(),
                                                 link.attribute("replace_out").as_string()};
    }
    for (pugi::xml_node action : settings.child("actions").children()) {
        if (action.type() != pugi::node_element || !action.attribute("id")) {
            continue;
        }
        actions_[action.attribute("id").as_int()] = action.attribute("param").as_string();
    }
    setSoundPlayer(environment.sound);
    listen(SIGNAL_LEVEL_STARTED, this, &sgHUD_Base::levelStarted);
    listen(SIGNAL_CARDS_MATCHED, this, &sgHUD_Base::cardsMatched);
    listen(SIGNAL_STOCKPILE_EMPTY_CLICKED, this, &sgHUD_Base::stockpileEmpty);
    listen(SIGNAL_NAMED_VALUE, this, &sgHUD_Base::namedValue);
    // Without a hub no signals arrive, and the window shows just what onShowBegin reads.
    if (environment_.hub != nullptr) {
        environment_.hub->addListener(this);
    }
}

sgHUD_Base::~sgHUD_Base() {
    stopListening();
}

void sgHUD_Base::onCommand(int32_t id) {
    auto found = actions_.find(id);
    // A button with no action entry is ignored, and so is every press when the environment has no
    // command callback.
    if (found != actions_.end() && environment_.command) {
        environment_.command(found->second);
    }
}

void sgHUD_Base::onShowBegin() {
    if (values_ == nullptr) {
        return;
    }
    for (const auto& [id, link] : links_) {
        if (const TAM::gAny* value = values_->getAny(link.param)) {
            showValue(link.param, *value);
        }
    }
}

void sgHUD_Base::showValue(const std::string& name, const TAM::gAny& value) {
    for (const auto& [id, link] : links_) {
        if (link.param != name) {
            continue;
        }
        std::string text = hudValueText(value);
        // The replacement works on parts of the text, not on the value as a whole: replacing "0"
        // with nothing turns 10 into "1".
        if (!link.replaceIn.empty()) {
            replaceAll(text, link.replaceIn, link.replaceOut);
        }
        TAM::TC_GUI_OBJECT* widget = gui().find(id);
        if (widget != nullptr && widget->type == TAM::GUI_TYPE_WLABEL) {
            static_cast<TAM::TC_GUI_WLABEL*>(widget)->setText(TAM::gui_values::utf16FromUtf8(text));
        } else if (widget != nullptr && widget->type == TAM::GUI_TYPE_LABEL) {
            static_cast<TAM::TC_GUI_LABEL*>(widget)->setText(text);
        }
        return; // one widget per window shows a name
    }
}

// These static functions are the handlers given to listen. The cast back is valid because the
// constructor registers this as a sgHUD_Base pointer.
void sgHUD_Base::levelStarted(void* self) {
    static_cast<sgHUD_Base*>(self)->onLevelStarted();
}

void sgHUD_Base::cardsMatched(void* self, sgCard* a, sgCard* b) {
    static_cast<sgHUD_Base*>(self)->onCardsMatched(a, b);
}

void sgHUD_Base::stockpileEmpty(void* self) {
    static_cast<sgHUD_Base*>(self)->onStockpileEmpty();
}

void sgHUD_Base::namedValue(void* self, const std::string& name, TAM::gAny* value) {
    if (value != nullptr) {
        static_cast<sgHUD_Base*>(self)->showValue(name, *value);
    }
}

// --- sgHUD_ButtonWithLabel ----------------------------------------------------------------

void sgHUD_ButtonWithLabel::showValue(const std::string& name, const TAM::gAny& value) {
    if (name == "joker_ready") {
        if (auto* button = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(1));
            button != nullptr && button->state() != TAM::TC_GUI_BUTTON5::DISABLED) {
            // Just an empty text returns the button to normal. A number 0 or a false becomes "0",
            // which is not empty and so checks it. A disabled button keeps its state.
            if (hudValueText(value).empty()) {
                button->setNormalState();
            } else {
                button->setCheckedState();
            }
        }
    }
    // Runs for "joker_ready" too, so a link with that name still gets its text.
    sgHUD_Base::showValue(name, value);
}

} // namespace game
