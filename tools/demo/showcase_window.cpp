/*
 * Builds the demo's windows from their XML files and keeps the showcase screen in step with its
 * widgets. The constructor looks the widgets up by id once; from then on onUpdate polls them and
 * passes a value on when it differs from the copy kept in a shown... member, so the sliders, lists
 * and text box need no callbacks of their own. Button commands open other windows by name through
 * the app's window manager. Quitting goes through a confirm window whose answer clears the game's
 * running flag.
 */
#include "tools/demo/showcase_window.h"

#include "engine/graphics/render.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "engine/gui/linebox.h"
#include "engine/gui/listbox.h"
#include "engine/gui/progress.h"
#include "engine/gui/slider.h"
#include "engine/resources/repository.h"
#include "engine/service/game_service.h"
#include "tools/demo/demo_app.h"
#include "tools/demo/font_pages.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace demo {

using namespace TAM;

namespace {

// The alleys the list box offers, in its order.
constexpr const char* kAlleys[] = {
    "data/share/image/background alley_02.png",
    "data/share/image/background alley_01.png",
    "data/share/image/background alley_03.png",
    "data/share/image/background alley_05.png",
};

// The font panel's inner rectangle, where its pages may draw.
constexpr FontPages::Clip kPagesClip{106, 540, 370, 190};
// The x is the middle of the clip: 106 + 370 / 2 = 291.
constexpr float kPagesX = 291.0f;
constexpr float kPagesY = 634.0f;

// The cast gives null when the widget found is of another type, so a control the layout lacks or
// changes shows up as a null pointer, which the users of these pointers test for.
template <typename T> T* widget(G_WINDOW& window, int32_t id) {
    return dynamic_cast<T*>(window.gui().find(id));
}

// A yes only clears the running flag and tears nothing down; a no leaves everything as it was.
void answerQuit(void*, bool yes) {
    if (yes) {
        TC_GAME::fGetGame()->running = false;
    }
}

} // namespace

void askToQuit() {
    // Does nothing until the app and its window manager exist. The answer comes through
    // answerQuit, not as a return value, so a caller must not assume that the game is ending.
    if (app() != nullptr && app()->windows) {
        app()->windows->showConfirm("quit", nullptr, answerQuit, false);
    }
}

namespace {

void open(const char* name) {
    if (app() != nullptr && app()->windows) {
        app()->windows->show(name, false);
    }
}

// The name in the text box goes to standard output as it changes, so that whoever drives the
// demo from outside can read back what arrived.
void reportName(const std::u16string& name) {
    std::wstring wide(name.begin(), name.end()); // the box keeps no surrogate pairs
    std::printf("tamsel-demo: name \"%s\"\n", pugi::as_utf8(wide).c_str());
    // Output to a pipe is buffered, so without the flush the reader would not see the name until
    // much later.
    std::fflush(stdout);
}

// Rounds to the nearest whole percent: 0.996 becomes 99.6 and then "100 %", where a plain cast
// would cut it to 99.
std::string percentText(float fraction) {
    return std::to_string(static_cast<int32_t>(std::lround(fraction * 100.0f))) + " %";
}

} // namespace

ShowcaseWindow::ShowcaseWindow(const pugi::xml_node& element) : G_WINDOW(element) {
    if (g_repository != nullptr) {
        if (pugi::xml_document* sprites =
                g_repository->getXml("data/share/image/game sprites_game.xml")) {
            // The ball takes its data before the document goes back to the repository; the order
            // must stay so.
            ball_.readXml(sprites->document_element().child("loading_ball"));
            g_repository->release(sprites);
        }
    }
    ball_.setPosition(62.0f, 60.0f);
    // The pages draw with the app's fonts, so without an app there are none and pages_ stays null.
    if (app() != nullptr) {
        auto* pages = new FontPages(app()->fonts, kPagesClip);
        if (g_repository != nullptr) {
            if (pugi::xml_document* specimen = g_repository->getXml("data/demo font_pages.xml")) {
                pages->load(specimen->document_element());
                g_repository->release(specimen);
            }
        }
        pages->setPosition(kPagesX, kPagesY);
        // The page marks are placed apart from the pages, 100 units further along y: 734 against
        // 634.
        pages->marks().setPosition(kPagesX, 734.0f);
        // The window keeps a plain pointer for paging and for the title; addBot hands the object
        // itself over, so it must not be deleted here.
        pages_ = pages;
        addBot(pages);
    }
    readControls();
}

void ShowcaseWindow::readControls() {
    progressSlider_ = widget<TC_GUI_SIMPLE_SLIDER>(*this, ID_PROGRESS_SLIDER);
    progressBar_ = widget<TC_BASEPROGRESS>(*this, ID_PROGRESS_BAR);
    pins_ = widget<TC_BASEPROGRESS>(*this, ID_PINS);
    progressText_ = widget<TC_GUI_LABEL>(*this, ID_PROGRESS_TEXT);
    musicVolume_ = widget<TC_BASESLIDER>(*this, ID_MUSIC_VOLUME);
    soundVolume_ = widget<TC_BASESLIDER>(*this, ID_SOUND_VOLUME);
    sparkles_ = widget<TC_GUI_CHECKBOX_INTERFACE>(*this, ID_SPARKLES);
    music_ = widget<TC_GUI_CHECKBOX_INTERFACE>(*this, ID_MUSIC);
    alleys_ = widget<TC_GUI_LISTBOX>(*this, ID_ALLEYS);
    name_ = widget<TC_GUI_LINEBOX>(*this, ID_NAME);
    subtitle_ = widget<TC_GUI_WLABEL>(*this, ID_SUBTITLE);
    fontsTitle_ = widget<TC_GUI_WLABEL>(*this, ID_FONTS_TITLE);
    // Both boxes start checked, so the first followSound takes the music slider's volume as it is
    // and turns the sparkles on.
    if (sparkles_ != nullptr) {
        sparkles_->setChecked(true, true);
    }
    if (music_ != nullptr) {
        music_->setChecked(true, true);
    }
}

void ShowcaseWindow::onAttach() {
    table_.attach();
    ball_.load();
    ball_.play();
    if (progressSlider_ != nullptr) {
        // Only the slider is set. As shownProgress_ starts at -1, the next followProgress sees a
        // change and carries the value to the bar, the pins and the text.
        progressSlider_->setValue(0.4f);
    }
}

void ShowcaseWindow::onDetach() {
    table_.detach();
    ball_.unload();
}

void ShowcaseWindow::onCommand(int32_t id) {
    switch (id) {
    case ID_OPEN_FADE:
    case ID_HELP:
        open("win_fade");
        break;
    case ID_OPEN_UP:
        open("win_up");
        break;
    case ID_OPEN_DOWN:
        open("win_down");
        break;
    case ID_OPEN_LEFT:
        open("win_left");
        break;
    case ID_OPEN_RIGHT:
        open("win_right");
        break;
    case ID_OPEN_MOMENTAL:
        open("win_momental");
        break;
    case ID_QUIT:
    case ID_CLOSE:
        askToQuit();
        break;
    case ID_PAGE_LEFT:
        if (pages_ != nullptr) {
            pages_->previousPage();
        }
        break;
    case ID_PAGE_RIGHT:
        if (pages_ != nullptr) {
            pages_->nextPage();
        }
        break;
    default:
        break;
    }
}

void ShowcaseWindow::followProgress() {
    if (progressSlider_ == nullptr) {
        return;
    }
    float value = progressSlider_->value();
    // An exact comparison is enough, as the kept value is a plain copy of what the slider gave
    // last time.
    if (value == shownProgress_) {
        return;
    }
    shownProgress_ = value;
    if (progressBar_ != nullptr) {
        progressBar_->setFraction(value);
    }
    if (pins_ != nullptr) {
        pins_->setFraction(value);
    }
    if (progressText_ != nullptr) {
        progressText_->setText(percentText(value));
    }
}

void ShowcaseWindow::followSound() {
    if (app() == nullptr || !app()->sounds) {
        return;
    }
    // An unchecked box sends volume 0 but leaves the slider alone, so checking it again brings the
    // old volume back: 70, then 0, then 70. Each change is sent once. Without a slider the volume
    // is 70 for music and 80 for sounds.
    float music = musicVolume_ != nullptr ? musicVolume_->value() : 70.0f;
    if (music_ != nullptr && !music_->isChecked()) {
        music = 0.0f;
    }
    if (music != shownMusic_) {
        shownMusic_ = music;
        app()->sounds->setGroupVolume("music", music);
    }
    float sounds = soundVolume_ != nullptr ? soundVolume_->value() : 80.0f;
    if (sounds != shownSounds_) {
        shownSounds_ = sounds;
        app()->sounds->setGroupVolume("sounds", sounds);
    }
    // A layout without the check box counts as sparkles on.
    app()->sparklesOn = sparkles_ == nullptr || sparkles_->isChecked();
}

void ShowcaseWindow::followAlley() {
    if (alleys_ == nullptr || background() == nullptr) {
        return;
    }
    int32_t alley = alleys_->selected;
    // The list's index is used directly in kAlleys, so the two must keep the same order. An index
    // outside 0 to 3, such as -1 for no selection, leaves the current picture in place.
    if (alley == shownAlley_ || alley < 0 || alley >= static_cast<int32_t>(std::size(kAlleys))) {
        return;
    }
    shownAlley_ = alley;
    background()->setFile(kAlleys[alley]);
}

void ShowcaseWindow::followName() {
    if (name_ == nullptr || subtitle_ == nullptr) {
        return;
    }
    // shownName_ starts empty, so an empty box leaves the layout's own subtitle alone at first.
    // Typing "Ann" gives the greeting, and clearing the box again gives the general sentence.
    if (name_->text() == shownName_) {
        return;
    }
    shownName_ = name_->text();
    reportName(shownName_);
    // Kept short: the tweened card travels just past the end of the longest greeting.
    std::u16string text = u"The engine of Pinfall Solitaire at work";
    if (!shownName_.empty()) {
        text = u"Good evening, " + shownName_ + u"! Enjoy the show.";
    }
    subtitle_->setText(text);
}

void ShowcaseWindow::onUpdate() {
    table_.update();
    ball_.update();
    followProgress();
    followSound();
    followAlley();
    followName();
    if (pages_ != nullptr && fontsTitle_ != nullptr) {
        // The prefix keeps the title from being empty, so it differs from the initial shownPage_
        // and the first update sets the label.
        std::u16string title = u"Fonts · " + pages_->currentTitle();
        if (title != shownPage_) {
            shownPage_ = title;
            fontsTitle_->setText(title);
        }
    }
}

void ShowcaseWindow::onRender() {
    table_.render();
    ball_.draw();
}

void closeTopOrAskToQuit() {
    if (app() == nullptr || !app()->windows) {
        return;
    }
    // The first window not named "main" decides, so one call closes at most one. While that window
    // is still in transition the call is used up: nothing is hidden and no question is asked.
    for (G_WINDOW* window : app()->windows->stack()) {
        if (window->name() != "main") {
            if (!window->inTransition()) {
                window->hide(false);
            }
            return;
        }
    }
    askToQuit();
}

// -- SmallWindow ------------------------------------------------------------------------------

void SmallWindow::onCommand(int32_t id) {
    if (id == 5 || id == 6) {
        hide(false);
    }
}

// -- the factory ------------------------------------------------------------------------------

TAM::G_WINDOW* makeWindow(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    // The view points into the document's own text, which outlives this call.
    std::string_view kind = root.name();
    // Stays null for an unknown root element, which callers must expect.
    G_WINDOW* window = nullptr;
    if (kind == "main") {
        window = new ShowcaseWindow(root);
    } else if (kind == "confirm") {
        window = new G_WINDOW_CONFIRM(root);
    } else if (kind == "effect") {
        window = new SmallWindow(root);
    }
    if (window != nullptr) {
        window->setSoundPlayer(playEffect);
    }
    return window;
}

} // namespace demo
