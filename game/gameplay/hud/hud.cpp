/*
 * Turns the level's named values and signals into what the HUD windows show. A factory picks the
 * window class from the root element's "_type"; the base class reads which widget shows which
 * value and which command an action sends, then joins the event hub. Values come by two routes,
 * pushed by the named-value signal or pulled from the shared dictionary when a window starts to
 * show, and both end in showValue. The progress window keeps its own roll counts from the match
 * and empty-stockpile signals, while the multiplier window prefers the dictionary's percentage to
 * the last one it heard.
 */
#include "game/gameplay/hud/hud.h"

#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/xml_values.h"
#include "engine/player/player.h"
#include "game/gameplay/card.h"
#include "game/gameplay/signals.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace game {

namespace {

// The search text must not be empty: an empty one matches at every position and the loop would not
// end. The search resumes behind the inserted text, so a replacement that contains the search
// text, such as "," to ",,", is not replaced again.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Null stands both for a missing id and for a widget of another type. The type tag has to be
// tested first because the static_cast checks nothing.
TAM::TC_GUI_IMAGE* imageWidget(TAM::G_WINDOW& window, int32_t id) {
    TAM::TC_GUI_OBJECT* widget = window.gui().find(id);
    if (widget == nullptr || widget->type != TAM::GUI_TYPE_IMAGE) {
        return nullptr;
    }
    return static_cast<TAM::TC_GUI_IMAGE*>(widget);
}

// Cuts a picture into a grid, shows one cell at the size of a cell, centred on its position.
void cutIntoGrid(TAM::TC_QUAD& quad, const TAM::TS_TEXTURE* texture, int32_t columns,
                 int32_t rows) {
    if (columns < 1 || rows < 1) {
        return;
    }
    float width = texture != nullptr ? static_cast<float>(texture->width) : quad.width();
    float height = texture != nullptr ? static_cast<float>(texture->height) : quad.height();
    quad.setFrame(columns, rows, 0, false);
    // Cell sizes are cut to whole units: a picture 256 wide in 3 columns gives cells of 85, not
    // 85.33.
    quad.setSize(std::trunc(width / static_cast<float>(columns)),
                 std::trunc(height / static_cast<float>(rows)));
    quad.setHotSpot(TAM::HS_MID);
}

} // namespace

// A value of a type not tried here gives empty text, which showValue then writes to the label,
// clearing it.
std::string hudValueText(const TAM::gAny& value) {
    if (const int32_t* i = value.as<int32_t>()) {
        return std::to_string(*i);
    }
    if (const uint32_t* u = value.as<uint32_t>()) {
        return std::to_string(*u);
    }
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
        return {};
    }
    char buffer[32];
    // Six significant digits without trailing zeros: 2.0 becomes "2", 1.5 stays "1.5", and
    // 1234567.0 becomes "1.23457e+06". The longest such text fits the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%g", real);
    return buffer;
}

// --- sgHUD_Base ----------------------------------------------------------------------------

sgHUD_Base::sgHUD_Base(const pugi::xml_node& element, const sgHudEnvironment& environment)
    : G_WINDOW(element), environment_(environment), values_(environment.values) {
    // A missing SETTINGS element gives an empty node, so both loops below run zero times and the
    // window simply has no links or actions.
    pugi::xml_node settings = element.child("SETTINGS");
    // A later entry with the same id replaces an earlier one.
    for (pugi::xml_node link : settings.child("links").children()) {
        if (link.type() != pugi::node_element || !link.attribute("id")) {
            continue;
        }
        // Attributes left out read as empty strings; an empty "replace_in" switches the
        // replacement off in showValue.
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
    // The handlers are static and get this pointer back as void*, so what is passed must be an
    // sgHUD_Base pointer, the type they cast to.
    listen(SIGNAL_LEVEL_STARTED, this, &sgHUD_Base::levelStarted);
    listen(SIGNAL_CARDS_MATCHED, this, &sgHUD_Base::cardsMatched);
    listen(SIGNAL_STOCKPILE_EMPTY_CLICKED, this, &sgHUD_Base::stockpileEmpty);
    listen(SIGNAL_NAMED_VALUE, this, &sgHUD_Base::namedValue);
    // Without a hub the window hears no signals but can still fill its labels from the dictionary.
    if (environment_.hub != nullptr) {
        environment_.hub->addListener(this);
    }
}

sgHUD_Base::~sgHUD_Base() {
    // The hub was handed a pointer to this window, which must not be called once the window is
    // gone.
    stopListening();
}

// An id with no action entry, or an environment without a command function, is ignored.
void sgHUD_Base::onCommand(int32_t id) {
    auto found = actions_.find(id);
    if (found != actions_.end() && environment_.command) {
        environment_.command(found->second);
    }
}

// Catches up on values that changed before the window was shown. A name the dictionary lacks
// leaves its widget as it was.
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

// Links are keyed by widget id, so a name is found by scanning them. Named values that no link
// mentions end here without effect, as the signal is not limited to this window's names.
void sgHUD_Base::showValue(const std::string& name, const TAM::gAny& value) {
    for (const auto& [id, link] : links_) {
        if (link.param != name) {
            continue;
        }
        std::string text = hudValueText(value);
        // With "." to be replaced by ",", the value 1.5 is shown as "1,5". The test also keeps
        // replaceAll from getting an empty search text.
        if (!link.replaceIn.empty()) {
            replaceAll(text, link.replaceIn, link.replaceOut);
        }
        // The type tag decides both the cast and the encoding: a wide label takes UTF-16, a plain
        // one the text as it is. A missing widget or one of another type shows nothing.
        TAM::TC_GUI_OBJECT* widget = gui().find(id);
        if (widget != nullptr && widget->type == TAM::GUI_TYPE_WLABEL) {
            static_cast<TAM::TC_GUI_WLABEL*>(widget)->setText(TAM::gui_values::utf16FromUtf8(text));
        } else if (widget != nullptr && widget->type == TAM::GUI_TYPE_LABEL) {
            static_cast<TAM::TC_GUI_LABEL*>(widget)->setText(text);
        }
        return; // one widget per window shows a name
    }
}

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

// --- sgHUD_LevelProgress -------------------------------------------------------------------

sgHUD_LevelProgress::sgHUD_LevelProgress(const pugi::xml_node& element,
                                         const sgHudEnvironment& environment)
    : sgHUD_Base(element, environment) {
    pugi::xml_node settings = element.child("SETTINGS");
    // The default grid of 11 cells in one row has a cell for each sum from 0 to 10.
    pinsColumns_ = settings.attribute("special_cols").as_int(11);
    pinsRows_ = settings.attribute("special_rows").as_int(1);
    // The child element wins over the attribute. If it holds fewer than two numbers the shift
    // keeps its initial value, and the attribute is not consulted.
    if (pugi::xml_node shift = settings.child("score_shift")) {
        std::vector<float> n = TAM::gui_values::parseNumbers(shift.child_value());
        if (n.size() >= 2) {
            scoreShiftX_ = n[0];
            scoreShiftY_ = n[1];
        }
    } else if (pugi::xml_attribute shift = settings.attribute("score_shift")) {
        std::vector<float> n = TAM::gui_values::parseNumbers(shift.as_string());
        if (n.size() >= 2) {
            scoreShiftX_ = n[0];
            scoreShiftY_ = n[1];
        }
    }
    if (pugi::xml_node font = settings.child("font_score")) {
        // A pugixml node is only a handle into its document, so the font element is copied into
        // the window's own; onAttach can then read it again if the font was not found here.
        fontElement_.append_copy(font);
        scoreFont_.readFontRef(fontElement_.first_child(), environment.fonts);
    }
    // The last entry is the roll being played, so the list starts with one roll of 0 rather than
    // empty.
    rolls_ = {0};
}

void sgHUD_LevelProgress::onAttach() {
    if (scoreFont_.font == nullptr && fontElement_.first_child()) {
        scoreFont_.readFontRef(fontElement_.first_child(), environment().fonts);
    }
    if (TAM::TC_GUI_IMAGE* pins = imageWidget(*this, 1); pins != nullptr && pins->quad()) {
        cutIntoGrid(*pins->quad(), pins->quad()->texture, pinsColumns_, pinsRows_);
    }
    // Cutting the picture selects cell 0, so the remembered frame has to be applied again.
    showPinsFrame(pinsFrame_);
    // The box is only a stamp that render draws once per roll; left visible, the window's ordinary
    // drawing would show it as well.
    if (TAM::TC_GUI_OBJECT* box = gui().find(2)) {
        box->visible = false;
    }
}

void sgHUD_LevelProgress::showPinsFrame(int32_t frame) {
    // The frame is remembered unclamped and before the widget test, so a count set while the
    // picture is missing still appears after onAttach.
    pinsFrame_ = frame;
    TAM::TC_GUI_IMAGE* pins = imageWidget(*this, 1);
    if (pins == nullptr || pins->quad() == nullptr || pinsColumns_ < 1 || pinsRows_ < 1) {
        return;
    }
    int32_t cells = pinsColumns_ * pinsRows_;
    // With 11 cells a sum of 12 shows cell 10, and a negative one shows cell 0.
    int32_t shown = frame < 0 ? 0 : (frame >= cells ? cells - 1 : frame);
    pins->quad()->setFrame(pinsColumns_, pinsRows_, shown, false);
}

void sgHUD_LevelProgress::onLevelStarted() {
    rolls_ = {0};
    shownRollBoxes_ = 2;
    showPinsFrame(0);
}

void sgHUD_LevelProgress::onCardsMatched(sgCard* a, sgCard* b) {
    if (rolls_.empty()) {
        rolls_.push_back(0);
    }
    // Each card of the pair counts by itself, so a match of two specials adds 2 to the current
    // roll.
    for (sgCard* card : {a, b}) {
        if (card != nullptr && card->live.special) {
            ++rolls_.back();
        }
    }
    // The picture follows the sum over the rolls, not the current one: rolls of 4 and 3 show cell
    // 7.
    int32_t sum = 0;
    for (int32_t roll : rolls_) {
        sum += roll;
    }
    showPinsFrame(sum);
}

void sgHUD_LevelProgress::onStockpileEmpty() {
    // Later matches count towards this new roll. The picture needs no update because adding 0
    // leaves the sum unchanged.
    rolls_.push_back(0);
}

void sgHUD_LevelProgress::render() {
    G_WINDOW::render();
    lastDrawn_.clear();
    TAM::TC_GUI_OBJECT* box = gui().find(2);
    if (box == nullptr) {
        return;
    }
    // The box is moved in its local coordinates while the text is printed in screen coordinates,
    // so both starting points are kept. They are read before the loop so that each shift counts
    // from the original place: with a shift of 40, box 1 stands 40 to the right of box 0.
    TAM::TS_VECTOR3 own = box->transform.position;
    TAM::TS_VECTOR3 screen = box->transform.world().position;
    bool withFont = scoreFont_.apply();
    box->visible = true;
    for (int32_t i = 0; i < shownRollBoxes_; ++i) {
        float dx = scoreShiftX_ * static_cast<float>(i);
        float dy = scoreShiftY_ * static_cast<float>(i);
        box->transform.position = {own.x + dx, own.y + dy, own.z};
        box->render();
        bool hasRoll = i < static_cast<int32_t>(rolls_.size());
        float x = std::trunc(screen.x + dx);
        float y = std::trunc(screen.y + dy);
        // Here -1 marks a box whose roll has not begun, as distinct from a roll of 0. Right after
        // a level starts the two boxes record 0 and -1.
        lastDrawn_.push_back({x, y, hasRoll ? rolls_[static_cast<size_t>(i)] : -1});
        if (hasRoll && withFont) {
            // The wide path centres a line on its point as the labels do.
            scoreFont_.font->wprint(x, y, u"%i", rolls_[static_cast<size_t>(i)]);
        }
    }
    // Without this the next frame would start from the last shifted position and the boxes would
    // drift.
    box->transform.position = own;
    box->visible = false;
}

// --- sgHUD_Multipler -----------------------------------------------------------------------

sgHUD_Multipler::sgHUD_Multipler(const pugi::xml_node& element, const sgHudEnvironment& environment)
    : sgHUD_Base(element, environment) {
    pugi::xml_node settings = element.child("SETTINGS");
    columns_ = settings.attribute("anim_cols").as_uint(3);
    rows_ = settings.attribute("anim_rows").as_uint(6);
    frames_ = settings.attribute("anim_frames").as_uint(10);
}

void sgHUD_Multipler::onAttach() {
    if (TAM::TC_GUI_IMAGE* meter = imageWidget(*this, 1); meter != nullptr && meter->quad()) {
        cutIntoGrid(*meter->quad(), meter->quad()->texture, static_cast<int32_t>(columns_),
                    static_cast<int32_t>(rows_));
        // The cut shows cell 0, and updateMeter may return without choosing a frame, so the field
        // is set to match first.
        meterFrame_ = 0;
    }
    updateMeter();
}

// The dictionary goes first; the percentage last heard by signal serves when there is no
// dictionary or it lacks the key.
float sgHUD_Multipler::percent() const {
    if (valueSource() != nullptr) {
        if (std::optional<float> p = valueSource()->getFloat("multipler_percent")) {
            return *p;
        }
    }
    return heardPercent_;
}

void sgHUD_Multipler::updateMeter() {
    float p = percent();
    // Written as a negation because comparisons with NaN are false; a plain test for below zero
    // would let NaN through to the integer conversion.
    if (!(p >= 0.0f)) {
        return; // not a number, or below zero: no frame of the meter means it
    }
    // With 10 frames, 0.37 gives 3.7 and so frame 3, while 1.0 gives 10, one past the last frame.
    float whole = std::floor(static_cast<float>(frames_) * p);
    if (whole >= static_cast<float>(frames_)) {
        return; // a full meter keeps the last frame it showed
    }
    int32_t frame = static_cast<int32_t>(whole);
    TAM::TC_GUI_IMAGE* meter = imageWidget(*this, 1);
    if (meter == nullptr || meter->quad() == nullptr || columns_ < 1 || rows_ < 1) {
        return;
    }
    meterFrame_ = frame;
    meter->quad()->setFrame(static_cast<int32_t>(columns_), static_cast<int32_t>(rows_), frame,
                            false);
}

// Reads the percentage again, so a change made only in the dictionary reaches the meter without a
// signal.
void sgHUD_Multipler::onSecond() {
    updateMeter();
}

void sgHUD_Multipler::onCardsMatched(sgCard*, sgCard*) {
    updateMeter();
}

// Only remembers the percentage; the meter itself moves at the next updateMeter. The value still
// goes on to the base class, so a linked label can show it as text. Types other than float and
// double leave the remembered percentage alone.
void sgHUD_Multipler::showValue(const std::string& name, const TAM::gAny& value) {
    if (name == "multipler_percent") {
        if (const float* f = value.as<float>()) {
            heardPercent_ = *f;
        } else if (const double* d = value.as<double>()) {
            heardPercent_ = static_cast<float>(*d);
        }
    }
    sgHUD_Base::showValue(name, value);
}

// --- the factory ---------------------------------------------------------------------------

void translateLabels(TAM::G_WINDOW& window,
                     const std::function<std::u16string(const std::string&)>& translate) {
    if (!translate) {
        return;
    }
    // A std::function rather than a plain lambda, because the walk calls itself by name.
    std::function<void(TAM::TC_GUI_OBJECT&)> walk = [&](TAM::TC_GUI_OBJECT& widget) {
        for (TAM::TC_GUI_OBJECT* child : widget.children) {
            if (child->type == TAM::GUI_TYPE_WLABEL) {
                auto* label = static_cast<TAM::TC_GUI_WLABEL*>(child);
                if (!label->text().empty()) {
                    // The label's own text is the lookup key, so a second pass over the same
                    // window would look up text already translated. Plain labels are left as they
                    // are.
                    label->setText(translate(TAM::utf16ToUtf8(label->text())));
                }
            }
            walk(*child);
        }
    };
    walk(window.gui().root());
}

namespace {

// The caller gets a newly allocated window to own, or null for a type that is not a HUD window.
TAM::G_WINDOW* makeHudWindow(const pugi::xml_node& root, const sgHudEnvironment& environment) {
    std::string_view type = root.attribute("_type").as_string();
    if (type == "SG_HUD_BASE") {
        return new sgHUD_Base(root, environment);
    }
    if (type == "SG_HUD_LEVEL_PROGRESS") {
        return new sgHUD_LevelProgress(root, environment);
    }
    if (type == "HUD_MULTIPLER") {
        return new sgHUD_Multipler(root, environment);
    }
    if (type == "SG_HUD_BUTTON_LABEL") {
        return new sgHUD_ButtonWithLabel(root, environment);
    }
    return nullptr;
}

} // namespace

TAM::G_WINDOW* createHudWindow(const pugi::xml_document& document,
                               const sgHudEnvironment& environment) {
    pugi::xml_node root = document.document_element();
    std::string_view type = root.attribute("_type").as_string();
    std::string_view name = root.attribute("_name").as_string();
    // Both attributes are required, though only the type chooses the class; null tells the caller
    // that no window was made.
    if (type.empty() || name.empty()) {
        return nullptr;
    }
    TAM::G_WINDOW* window = makeHudWindow(root, environment);
    if (window != nullptr) {
        // Runs right after construction, while the labels still hold their keys and before shown
        // values replace any of them.
        translateLabels(*window, environment.translate);
    }
    return window;
}

TAM::gWindowManager::Factory makeHudFactory(const sgHudEnvironment& environment) {
    // The environment is captured by value, so the factory may outlive the argument. The hub and
    // the dictionary are held by pointer and must outlive the windows made from it.
    return [environment](const pugi::xml_document& document) {
        return createHudWindow(document, environment);
    };
}

std::unique_ptr<TAM::gWindowManager> makeHud(const sgHudEnvironment& environment,
                                             const std::string& windowList) {
    auto hud = std::make_unique<TAM::gWindowManager>(makeHudFactory(environment));
    hud->loadWindowSet(windowList);
    return hud;
}

void setHudValueSource(TAM::gWindowManager& hud, const TAM::gAnyDict* values) {
    for (TAM::G_WINDOW* window : hud.registered()) {
        // Registered windows not derived from sgHUD_Base are skipped. The others keep only the
        // pointer, so the dictionary must live as long as they use it; null is allowed, as the
        // readers test for it.
        if (auto* base = dynamic_cast<sgHUD_Base*>(window)) {
            base->setValueSource(values);
        }
    }
}

} // namespace game
