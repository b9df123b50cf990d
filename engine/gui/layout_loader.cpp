/*
 * Turns layout XML into a tree of widgets. loadLayout chooses the layout element and empties the
 * container, then loadWidget finds the builder for each child by its element name in kBuilders. A
 * builder checks its required attributes, creates the widget and reads its own settings around a
 * call to applyCommon, which sends the CONTEXT children back through loadWidget, so widgets can be
 * nested. They travel as raw pointers from new until addChild or add receives them. An element
 * that gives no widget is left out while its siblings still load.
 */
#include "engine/gui/layout_loader.h"

#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/linebox.h"
#include "engine/gui/listbox.h"
#include "engine/gui/progress.h"
#include "engine/gui/slider.h"
#include "engine/gui/xml_values.h"
#include "engine/resources/data_warning.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace TAM {

namespace {

using namespace gui_values;

// A missing attribute gives an empty string, not null, so the result can go straight into a
// std::string or std::string_view. The characters belong to the XML document and last only as long
// as it does.
const char* text(const pugi::xml_node& e, const char* name) {
    return e.attribute(name).as_string();
}

// Tests for presence, not content: empty() on a pugixml attribute tells whether the attribute is
// absent. TEXT="" therefore counts as given, and a required attribute with an empty value passes
// hasAll.
bool has(const pugi::xml_node& e, const char* name) {
    return !e.attribute(name).empty();
}

bool hasAll(const pugi::xml_node& e, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!has(e, name)) {
            return false;
        }
    }
    return true;
}

// Two numbers x y; false (nothing changed) with fewer.
bool readPair(const char* value, float& x, float& y) {
    std::vector<float> n = parseNumbers(value);
    if (n.size() < 2) {
        return false;
    }
    x = n[0];
    y = n[1];
    return true;
}

// Scripts of the words the widget knows, from the SCRIPTS children with an EVENT attribute.
template <typename Apply>
void readScripts(const pugi::xml_node& e, std::initializer_list<std::string_view> words,
                 Apply apply) {
    // Without a SCRIPTS child pugixml gives an empty node and the loop does not run. The element
    // names of the children do not matter, only EVENT, which is compared with case. If an event
    // appears twice, apply runs for both in document order.
    for (pugi::xml_node child : e.child("SCRIPTS").children()) {
        pugi::xml_attribute event = child.attribute("EVENT");
        if (!event) {
            continue;
        }
        std::string_view word = event.as_string();
        for (std::string_view known : words) {
            if (word == known) {
                apply(word, std::string(child.child_value()));
            }
        }
    }
}

int32_t eventKind(std::string_view word) {
    if (word == "ENTER") {
        return GUI_EVENT_ENTER;
    }
    if (word == "LEAVE") {
        return GUI_EVENT_LEAVE;
    }
    if (word == "DOWN") {
        return GUI_EVENT_DOWN;
    }
    if (word == "UP") {
        return GUI_EVENT_UP;
    }
    return GUI_EVENT_NONE;
}

// The value holds twelve numbers: position, hot spot offset, rotation and scale, three each. With
// fewer, nothing is applied, so a short value cannot leave the widget half placed; numbers past
// the twelfth are ignored.
void applyTransform(TC_GUI_OBJECT& w, const char* value) {
    std::vector<float> n = parseNumbers(value);
    if (n.size() < 12) {
        return;
    }
    TS_TRANSFORM3& t = w.transform;
    t.position = {n[0], n[1], n[2]};
    // The offset is added to the hot spot the widget already has, while the other three groups
    // replace theirs. trunc cuts toward zero: 3.7 adds 3 and -3.7 adds -3.
    t.hotSpot.x += std::trunc(n[3]);
    t.hotSpot.y += std::trunc(n[4]);
    t.hotSpot.z += std::trunc(n[5]);
    t.rotation = {n[6], n[7], n[8]};
    t.scale = {n[9], n[10], n[11]};
}

// ENABLE, VISIBLE, TRANSFORM, SIZE, POSITION, CONTEXT and the common SCRIPTS, in this order.
void applyCommon(TC_GUI_OBJECT& w, const pugi::xml_node& e) {
    pugi::xml_attribute enable = e.attribute("ENABLE");
    if (enable) {
        w.setEnabled(readXmlBool(enable.as_string()));
    }
    pugi::xml_attribute visibility = e.attribute("VISIBLE");
    if (visibility) {
        w.setVisible(readXmlBool(visibility.as_string()));
    }
    if (pugi::xml_node t = e.child("TRANSFORM")) {
        applyTransform(w, t.child_value());
    }
    float x = 0.0f;
    float y = 0.0f;
    if (pugi::xml_node size = e.child("SIZE"); size && readPair(size.child_value(), x, y)) {
        w.setSize(gui_values::wholePixels(x), gui_values::wholePixels(y));
    }
    if (pugi::xml_node pos = e.child("POSITION"); pos && readPair(pos.child_value(), x, y)) {
        w.setPosition(static_cast<float>(gui_values::wholePixels(x)),
                      static_cast<float>(gui_values::wholePixels(y)), 0.0f);
    }
    for (pugi::xml_node child : e.child("CONTEXT").children()) {
        if (TC_GUI_OBJECT* nested = loadWidget(child)) {
            w.addChild(nested);
        }
    }
    // Widgets nested after VISIBLE or ENABLE were read would otherwise show or react inside a
    // hidden or disabled parent.
    if (!w.children.empty()) {
        // Only false is passed down again. The earlier setVisible ran before the CONTEXT children
        // were added, so hiding is repeated for them; with VISIBLE true nothing is repeated and a
        // child keeps the visibility from its own element.
        if (visibility && !w.visible) {
            w.setVisible(false);
        }
        if (enable && !w.enabled) {
            w.setEnabled(false);
        }
    }
    readScripts(e, {"DOWN", "UP", "ENTER", "LEAVE"},
                [&w](std::string_view word, const std::string& name) {
                    w.setScript(eventKind(word), name);
                });
}

TC_GUI_OBJECT* buildLabel(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE", "FONT"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_LABEL(e.attribute("ID").as_int(), text(e, "TEXTURE"), text(e, "FONT"));
    if (has(e, "TEXT")) {
        w->setText(text(e, "TEXT"));
    }
    // Starts from the widget's present colour and sets it only when readColor succeeds, so an
    // unreadable FONT_COLOR leaves the label as it was built.
    TS_COLOR color = w->color();
    if (has(e, "FONT_COLOR") && readColor(text(e, "FONT_COLOR"), color)) {
        w->setColor(color);
    }
    applyCommon(*w, e);
    return w;
}

TC_GUI_OBJECT* buildWideLabel(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "FONT_TEXTURE", "FONT"})) {
        return nullptr;
    }
    auto* w =
        new TC_GUI_WLABEL(e.attribute("ID").as_int(), text(e, "FONT_TEXTURE"), text(e, "FONT"));
    if (has(e, "TEXT")) {
        w->setText(utf16FromUtf8(text(e, "TEXT")));
    }
    if (has(e, "TEXT_ID")) {
        w->setTextId(e.attribute("TEXT_ID").as_int());
    }
    if (has(e, "LETTER_SPACE")) {
        w->setLetterSpace(e.attribute("LETTER_SPACE").as_int());
    }
    if (has(e, "LINE_SPACE")) {
        w->setLineSpace(e.attribute("LINE_SPACE").as_int());
    }
    if (has(e, "HOT_SPOT")) {
        w->setHotSpot(e.attribute("HOT_SPOT").as_int());
    }
    if (has(e, "FONT_COLOR")) {
        w->setColor(readHexColor(text(e, "FONT_COLOR")));
    }
    applyCommon(*w, e);
    if (has(e, "LINE_SPACE")) {
        w->setLineSpace(e.attribute("LINE_SPACE").as_int());
    }
    // Scale and limit can be set in either order, as each setter works the fit out again from the
    // stored values. A MAX_WIDTH that is not a number reads as 0 and so means no limit.
    if (has(e, "FONT_SCALE")) {
        w->setScale(e.attribute("FONT_SCALE").as_float());
    }
    if (has(e, "MAX_WIDTH")) {
        w->setMaxWidth(e.attribute("MAX_WIDTH").as_float());
    }
    return w;
}

TC_GUI_OBJECT* buildImage(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE"})) {
        return nullptr;
    }
    int32_t hotSpot = has(e, "HOT_SPOT") ? hotSpotFromName(text(e, "HOT_SPOT")) : HS_MID;
    auto* w = new TC_GUI_IMAGE(e.attribute("ID").as_int(), text(e, "TEXTURE"), hotSpot);
    applyCommon(*w, e);
    return w;
}

TC_GUI_OBJECT* buildButton5(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_BUTTON5(e.attribute("ID").as_int(), text(e, "TEXTURE"));
    applyCommon(*w, e);
    // setDisabledState comes on top of the setEnabled(false) from applyCommon, and only for an
    // explicit false; a button without ENABLE skips both.
    if (has(e, "ENABLE") && !readXmlBool(text(e, "ENABLE"))) {
        w->setDisabledState();
    }
    return w;
}

TC_GUI_OBJECT* buildButton2(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_BUTTON2(e.attribute("ID").as_int(), text(e, "TEXTURE"));
    applyCommon(*w, e);
    return w;
}

// Sends GRAB to its own setter, since eventKind does not know the word and would answer
// GUI_EVENT_NONE. The other words go through setScript, as in applyCommon.
void readGrabScripts(TC_GUI_DRAGGABLE& w, const pugi::xml_node& e,
                     std::initializer_list<std::string_view> words) {
    readScripts(e, words, [&w](std::string_view word, const std::string& name) {
        if (word == "GRAB") {
            w.setGrabScript(name);
        } else {
            w.setScript(eventKind(word), name);
        }
    });
}

TC_GUI_OBJECT* buildPanel(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_PANEL(e.attribute("ID").as_int(), text(e, "TEXTURE"));
    if (has(e, "MOVABLE")) {
        w->movable = readXmlBool(text(e, "MOVABLE"));
    }
    applyCommon(*w, e);
    readGrabScripts(*w, e, {"GRAB"});
    return w;
}

TC_GUI_OBJECT* buildPanel9(const pugi::xml_node& e) {
    if (!has(e, "ID")) {
        return nullptr;
    }
    // Only ID is required; a piece left out becomes an empty texture name. The second digit runs
    // fastest, so the index is (first - 1) * 3 + (second - 1): TX_2_3 lands at 5. Keep this order,
    // as the constructor gets the textures without their names.
    static constexpr std::array<const char*, 9> names = {
        "TX_1_1", "TX_1_2", "TX_1_3", "TX_2_1", "TX_2_2", "TX_2_3", "TX_3_1", "TX_3_2", "TX_3_3"};
    std::array<std::string, 9> textures;
    for (size_t i = 0; i < names.size(); ++i) {
        textures[i] = text(e, names[i]);
    }
    auto* w = new TC_GUI_PANEL9(e.attribute("ID").as_int(), textures);
    if (has(e, "MOVABLE")) {
        w->movable = readXmlBool(text(e, "MOVABLE"));
    }
    applyCommon(*w, e);
    readGrabScripts(*w, e, {"GRAB", "DOWN", "UP", "ENTER", "LEAVE"});
    return w;
}

TC_GUI_OBJECT* buildCheckbox(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_CHECKBOX5(e.attribute("ID").as_int(), text(e, "TEXTURE"));
    applyCommon(*w, e);
    return w;
}

TC_GUI_OBJECT* buildSwitch(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TX_PANEL", "TX_BTN"})) {
        return nullptr;
    }
    auto* w =
        new TC_GUI_CHECKBOX_IOS(e.attribute("ID").as_int(), text(e, "TX_PANEL"), text(e, "TX_BTN"));
    applyCommon(*w, e);
    return w;
}

TC_GUI_OBJECT* buildLinebox(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE", "FONT", "FONT_TEXTURE"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_LINEBOX(e.attribute("ID").as_int(), text(e, "TEXTURE"), text(e, "FONT"),
                                 text(e, "FONT_TEXTURE"));
    applyCommon(*w, e);
    // Both limits must be set before TEXT, because setText refuses a text that breaks them. Its
    // answer is not looked at here, so a refused text is dropped without a warning from the
    // loader.
    if (has(e, "MAXLEN")) {
        w->setMaxLength(e.attribute("MAXLEN").as_int());
    }
    if (has(e, "MAXLENPIX")) {
        w->setMaxPixels(e.attribute("MAXLENPIX").as_int());
    }
    if (has(e, "TEXT")) {
        w->setText(widenBytes(text(e, "TEXT")));
    }
    if (has(e, "CARRY_BLINK_TIME")) {
        w->setBlinkTime(e.attribute("CARRY_BLINK_TIME").as_float());
    }
    TS_COLOR color = w->fontColor();
    if (has(e, "FONT_COLOR") && readColor(text(e, "FONT_COLOR"), color)) {
        w->setFontColor(color);
    }
    if (has(e, "ALIGNMENT")) {
        std::string_view a = text(e, "ALIGNMENT");
        // The match is exact: "right" in small letters, like any unknown word, falls to LEFT.
        w->setAlignment(a == "RIGHT"    ? TC_GUI_LINEBOX::RIGHT
                        : a == "CENTER" ? TC_GUI_LINEBOX::CENTER
                                        : TC_GUI_LINEBOX::LEFT);
    }
    if (pugi::xml_node area = e.child("INPUT_AREA")) {
        std::vector<float> n = parseNumbers(area.child_value());
        if (n.size() >= 4) {
            w->setInputArea(n[0], n[1], n[2], n[3]);
        }
    }
    return w;
}

TC_GUI_OBJECT* buildListbox(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "LIST_TEXTURE", "PANEL_TEXTURE", "SLIDER12_TEXTURE", "FONT",
                    "FONT_TEXTURE"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_LISTBOX(e.attribute("ID").as_int(), text(e, "LIST_TEXTURE"),
                                 text(e, "PANEL_TEXTURE"), text(e, "SLIDER12_TEXTURE"),
                                 text(e, "FONT"), text(e, "FONT_TEXTURE"));
    if (has(e, "SLIDER_BTN_DIST")) {
        w->setSliderButtonDistance(e.attribute("SLIDER_BTN_DIST").as_float());
    }
    applyCommon(*w, e);
    // Every child of ITEMS becomes an item, whatever its element name; an empty element adds an
    // empty text.
    for (pugi::xml_node item : e.child("ITEMS").children()) {
        w->addItem(std::string(item.child_value()));
    }
    if (has(e, "VISIBLE_COUNT")) {
        w->setDrawnRows(e.attribute("VISIBLE_COUNT").as_uint());
    }
    if (has(e, "LEFT_MARGIN")) {
        w->setLeftMargin(e.attribute("LEFT_MARGIN").as_int());
    }
    if (has(e, "UPPER_MARGIN")) {
        w->setUpperMargin(e.attribute("UPPER_MARGIN").as_int());
    }
    TS_COLOR color = w->fontColor();
    if (has(e, "FONT_COLOR") && readColor(text(e, "FONT_COLOR"), color)) {
        w->setFontColor(color);
    }
    color = w->selectedColor();
    if (has(e, "FONT_SELECTED_COLOR") && readColor(text(e, "FONT_SELECTED_COLOR"), color)) {
        w->setSelectedColor(color);
    }
    if (has(e, "ROW_TEXTURE")) {
        w->setRowTexture(text(e, "ROW_TEXTURE"), e.attribute("DRAW_COUNT").as_int());
    }
    if (has(e, "MAX_ROW")) {
        w->setMaxItems(e.attribute("MAX_ROW").as_uint());
    }
    return w;
}

TC_GUI_OBJECT* buildProgressBar(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_PROGRESS_BAR(e.attribute("ID").as_int(), text(e, "TEXTURE"));
    applyCommon(*w, e);
    // A second pass over SCRIPTS is needed because applyCommon picks out only its own four words
    // and skips FILLED.
    readScripts(e, {"FILLED"},
                [w](std::string_view, const std::string& name) { w->setFilledScript(name); });
    return w;
}

TC_GUI_OBJECT* buildAnimationBar(const pugi::xml_node& e) {
    if (!hasAll(e, {"ID", "TEXTURE", "COLUMNS", "ROWS", "FRAMES"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_ANIMATION_BAR(
        e.attribute("ID").as_int(), text(e, "TEXTURE"), e.attribute("COLUMNS").as_int(),
        e.attribute("ROWS").as_int(), e.attribute("FRAMES").as_int());
    applyCommon(*w, e);
    readScripts(e, {"FILLED"},
                [w](std::string_view, const std::string& name) { w->setFilledScript(name); });
    return w;
}

// Builds either slider type from the same attributes. The scripts flag is tested at run time, so
// the VALUE_CHANGED branch is compiled for both: any Slider type used here needs
// setValueChangedScript and a constructor taking id, texture and Settings.
template <typename Slider> TC_GUI_OBJECT* buildSlider(const pugi::xml_node& e, bool scripts) {
    if (!hasAll(e, {"ID", "TEXTURE", "START", "END"})) {
        return nullptr;
    }
    TC_BASESLIDER::Settings s;
    // hasAll has checked presence only. A START with fewer than two numbers leaves the start
    // values that Settings came with.
    readPair(text(e, "START"), s.startX, s.startY);
    readPair(text(e, "END"), s.endX, s.endY);
    // Each default is the field's current value, so a missing attribute changes nothing, but one
    // that is present and not a number reads as 0. All fields must be filled before the widget is
    // created, since its constructor is what receives them.
    s.radius = e.attribute("RADIUS").as_float(s.radius);
    s.buttonDistance = e.attribute("BTN_DISTANCE").as_float(s.buttonDistance);
    s.minimum = e.attribute("MIN").as_float(s.minimum);
    s.maximum = e.attribute("MAX").as_float(s.maximum);
    s.step = e.attribute("STEP").as_float(s.step);
    s.value = e.attribute("VALUE").as_float(s.value);
    auto* w = new Slider(e.attribute("ID").as_int(), text(e, "TEXTURE"), s);
    applyCommon(*w, e);
    if (scripts) {
        readScripts(e, {"VALUE_CHANGED"}, [w](std::string_view, const std::string& name) {
            w->setValueChangedScript(name);
        });
    }
    return w;
}

TC_GUI_OBJECT* buildSimpleSlider(const pugi::xml_node& e) {
    if (!hasAll(e, {"PROGRESS", "RUNNER", "ID"})) {
        return nullptr;
    }
    auto* w = new TC_GUI_SIMPLE_SLIDER(e.attribute("ID").as_int(), text(e, "PROGRESS"),
                                       text(e, "RUNNER"));
    applyCommon(*w, e);
    return w;
}

// Ties an element name to the function that builds it. build is a plain function pointer, so a
// builder takes just the element, and it answers null when a required attribute is missing.
struct Builder {
    const char* element;
    TC_GUI_OBJECT* (*build)(const pugi::xml_node&);
};

// buildSlider has a second parameter and does not fit Builder::build, so this wrapper and the next
// fix the flag: only SLIDER13 reads VALUE_CHANGED.
TC_GUI_OBJECT* buildSlider12(const pugi::xml_node& e) {
    return buildSlider<TC_GUI_SLIDER12>(e, false);
}

TC_GUI_OBJECT* buildSlider13(const pugi::xml_node& e) {
    return buildSlider<TC_GUI_SLIDER13>(e, true);
}

// Searched from the top, and names compare without case, so of two rows differing in case alone
// the second would never be reached. A new widget kind can be loaded, also inside CONTEXT, once it
// has a row here.
constexpr Builder kBuilders[] = {
    {"LABEL", buildLabel},
    {"WLABEL", buildWideLabel},
    {"IMAGE", buildImage},
    {"BUTTON5", buildButton5},
    {"BUTTON2", buildButton2},
    {"PANEL", buildPanel},
    {"PANEL9", buildPanel9},
    {"CHECKBOX", buildCheckbox},
    {"CHECKBOX_IOS", buildSwitch},
    {"LINEBOX", buildLinebox},
    {"LISTBOX", buildListbox},
    {"PROGRESS_BAR", buildProgressBar},
    {"ANIMATION_BAR", buildAnimationBar},
    {"SLIDER12", buildSlider12},
    {"SLIDER13", buildSlider13},
    {"SIMPLESLIDER", buildSimpleSlider},
};

} // namespace

TC_GUI_OBJECT* loadWidget(const pugi::xml_node& element) {
    if (element.type() != pugi::node_element) {
        return nullptr;
    }
    for (const Builder& b : kBuilders) {
        if (equalsNoCase(element.name(), b.element)) {
            TC_GUI_OBJECT* widget = b.build(element);
            // The warning relies on null from a builder meaning one thing, a missing required
            // attribute. A builder that gave null for another reason would be reported with the
            // wrong text.
            if (widget == nullptr) {
                warnDataElement(element, "widget skipped: a required attribute is missing");
            }
            return widget;
        }
    }
    warnDataElement(element, "skipped: no widget of this kind");
    return nullptr;
}

void loadLayout(gGui& container, const pugi::xml_node& source,
                const std::optional<std::string>& name) {
    pugi::xml_node layout = source;
    if (name) {
        // Starting from an empty node is what leaves the container empty when no name matches: its
        // children() is an empty range, so nothing is added below. Only direct children of source
        // are searched.
        layout = pugi::xml_node();
        for (pugi::xml_node child : source.children()) {
            if (child.type() == pugi::node_element &&
                equalsNoCase(child.attribute("NAME").as_string(), *name)) {
                layout = child;
                break;
            }
        }
    }
    container.clear();
    for (pugi::xml_node child : layout.children()) {
        if (TC_GUI_OBJECT* widget = loadWidget(child)) {
            container.add(widget);
        }
    }
    container.rebuildDrawList();
}

} // namespace TAM
