#pragma once
// The demo's windows: the showcase screen, the small windows that show off the opening
// effects, and the factory that makes each from its window file.
#include "engine/graphics/animation.h"
#include "engine/gui/window.h"
#include "engine/gui/window_manager.h"
#include "tools/demo/card_table.h"

namespace TAM {
class TC_GUI_SIMPLE_SLIDER;
class TC_BASEPROGRESS;
class TC_BASESLIDER;
class TC_GUI_CHECKBOX_INTERFACE;
class TC_GUI_LISTBOX;
class TC_GUI_LINEBOX;
class TC_GUI_LABEL;
class TC_GUI_WLABEL;
} // namespace TAM

namespace demo {

class FontPages;

// Widget ids of the showcase layout.
enum : int32_t {
    ID_SUBTITLE = 2,
    ID_FONTS_TITLE = 8,
    ID_OPEN_FADE = 11,
    ID_OPEN_UP = 12,
    ID_OPEN_DOWN = 13,
    ID_OPEN_LEFT = 14,
    ID_OPEN_RIGHT = 15,
    ID_OPEN_MOMENTAL = 16,
    ID_QUIT = 17,
    ID_HELP = 20,
    ID_CLOSE = 21,
    ID_SPARKLES = 30,
    ID_MUSIC = 33,
    ID_PROGRESS_SLIDER = 35,
    ID_PROGRESS_TEXT = 36,
    ID_PROGRESS_BAR = 37,
    ID_MUSIC_VOLUME = 39,
    ID_PAGE_LEFT = 40,
    ID_PAGE_RIGHT = 41,
    ID_SOUND_VOLUME = 43,
    ID_NAME = 44,
    ID_ALLEYS = 45,
    ID_PINS = 50,
};

class ShowcaseWindow : public TAM::G_WINDOW {
public:
    explicit ShowcaseWindow(const pugi::xml_node& element);

    void onCommand(int32_t id) override;
    void onAttach() override;
    void onDetach() override;
    void onUpdate() override;
    void onRender() override;

    FontPages* pages() const { return pages_; }

private:
    void readControls();
    void followProgress();
    void followSound();
    void followAlley();
    void followName();

    CardTable table_;
    TAM::G_ANIMATION ball_;
    FontPages* pages_ = nullptr; // owned by the window's bots
    TAM::TC_GUI_SIMPLE_SLIDER* progressSlider_ = nullptr;
    TAM::TC_BASEPROGRESS* progressBar_ = nullptr;
    TAM::TC_BASEPROGRESS* pins_ = nullptr;
    TAM::TC_GUI_LABEL* progressText_ = nullptr;
    TAM::TC_BASESLIDER* musicVolume_ = nullptr;
    TAM::TC_BASESLIDER* soundVolume_ = nullptr;
    TAM::TC_GUI_CHECKBOX_INTERFACE* sparkles_ = nullptr;
    TAM::TC_GUI_CHECKBOX_INTERFACE* music_ = nullptr;
    TAM::TC_GUI_LISTBOX* alleys_ = nullptr;
    TAM::TC_GUI_LINEBOX* name_ = nullptr;
    TAM::TC_GUI_WLABEL* subtitle_ = nullptr;
    TAM::TC_GUI_WLABEL* fontsTitle_ = nullptr;
    float shownProgress_ = -1.0f;
    float shownMusic_ = -1.0f;
    float shownSounds_ = -1.0f;
    int32_t shownAlley_ = -1;
    std::u16string shownName_;
    std::u16string shownPage_;
};

// A small window with a close button (5) and an OK button (6), both closing it.
class SmallWindow : public TAM::G_WINDOW {
public:
    using G_WINDOW::G_WINDOW;
    void onCommand(int32_t id) override;
};

// Opens the question before quitting.
void askToQuit();
// Escape: closes the small window on top, or asks whether to quit.
void closeTopOrAskToQuit();

// Makes the window a file describes, by its root element: main, effect or confirm.
TAM::G_WINDOW* makeWindow(const pugi::xml_document& document);

} // namespace demo
