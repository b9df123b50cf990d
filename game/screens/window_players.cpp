/*
 * Lists the players by name, one page at a time, and lets the user create, delete or choose one.
 * fill() takes the host's names and puts one page of them in the list box; the pick is read
 * through selectedName(), which falls back on picked_ when the page shown has no selected row.
 * Creating and deleting open other windows and end in callbacks that get this window as context,
 * change the host's players, then refill, select, update the buttons and save. This window sets
 * the current player only on the choose command.
 */
#include "game/screens/window_players.h"

#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/listbox.h"
#include "engine/gui/window_manager.h"
#include "game/progression/player_list.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"
#include "game/screens/screen_text.h"

#include <algorithm>

namespace game {

// -- delete question ------------------------------------------------------------------------

void SG_WINDOW_CONFIRM_EX::setSubject(const std::u16string& text) {
    auto* label = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui().find(QUESTION));
    if (label == nullptr) {
        return;
    }
    // The label's first text is kept as the pattern. Later calls must start from it, since by then
    // the label holds the text made for an earlier subject.
    if (format_.empty()) {
        format_ = label->text();
    }
    label->setText(formatWithText(format_, text, 512));
}

// -- player list ----------------------------------------------------------------------------

SG_WINDOW_PLAYERS::SG_WINDOW_PLAYERS(const pugi::xml_node& element) : G_WINDOW(element) {
    list_ = dynamic_cast<TAM::TC_GUI_LISTBOX*>(gui().find(LIST));
    createButton_ = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(CREATE));
    deleteButton_ = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(DELETE));
}

size_t SG_WINDOW_PLAYERS::rows() const {
    if (list_ == nullptr) {
        return 0;
    }
    size_t r = list_->maxItems();
    // A list box counts as at least one row, because pageCount() and selectName() divide by this
    // number. Zero is left to mean that there is no list box.
    return r > 0 ? r : 1;
}

int32_t SG_WINDOW_PLAYERS::pageCount() const {
    size_t r = rows();
    if (r == 0 || names_.empty()) {
        return 1;
    }
    // Rounds up so that a part-filled last page counts: 11 names in 5 rows give (11 + 4) / 5 = 3
    // pages.
    return static_cast<int32_t>((names_.size() + r - 1) / r);
}

std::u16string SG_WINDOW_PLAYERS::selectedName() const {
    if (list_ == nullptr) {
        return {};
    }
    // A row selected on the page shown is the pick; on a page without it, the pick made
    // before the page was turned.
    const std::u16string* item = list_->selectedItem();
    return item != nullptr ? *item : picked_;
}

// The list box holds one page of names: a list longer than its rows pages with 9 and 10
// instead of leaving the players past the last row out of reach.
void SG_WINDOW_PLAYERS::fill() {
    gScreenHost* host = screenHost();
    names_ = host != nullptr ? host->playerNames() : std::vector<std::u16string>{};
    // The list may have shrunk since the last fill: with 5 rows and page_ at 1, going from 6 names
    // to 5 leaves one page, and page_ drops to 0. As pageCount() is at least 1, the upper bound
    // cannot be negative.
    page_ = std::clamp(page_, 0, pageCount() - 1);
    if (list_ == nullptr) {
        return;
    }
    list_->clearItems();
    size_t first = static_cast<size_t>(page_) * rows();
    for (size_t i = first; i < names_.size() && i < first + rows(); ++i) {
        list_->addItem(names_[i]);
    }
}

void SG_WINDOW_PLAYERS::selectName(const std::u16string& name) {
    if (list_ == nullptr || names_.empty()) {
        return;
    }
    // Searches from the end, so among equal names the last one is taken.
    auto found = std::find(names_.rbegin(), names_.rend(), name);
    if (found == names_.rend()) {
        // An unknown name falls back on the first row of the page now shown, which need not be the
        // first name of the whole list.
        list_->selectByText(list_->item(0));
        picked_ = list_->item(0);
        return;
    }
    picked_ = name;
    // Turns the reverse iterator into a forward index: for the last of 8 names this is 8 - 1 = 7,
    // and with 5 rows 7 / 5 puts it on page 1, counted from 0.
    auto index = static_cast<int32_t>(names_.rend() - found - 1);
    int32_t wanted = index / static_cast<int32_t>(rows());
    if (wanted != page_) {
        page_ = wanted;
        fill();
    }
    list_->selectByText(name);
}

void SG_WINDOW_PLAYERS::selectCurrent() {
    gScreenHost* host = screenHost();
    gPlayer_Solitaire* current = host != nullptr ? host->currentPlayer() : nullptr;
    if (current != nullptr) {
        selectName(current->name());
    } else if (!names_.empty()) {
        page_ = 0;
        fill();
        if (list_ != nullptr) {
            list_->selectByText(list_->item(0));
            picked_ = list_->item(0);
        }
    }
}

void SG_WINDOW_PLAYERS::updateButtons() {
    if (deleteButton_ != nullptr) {
        if (list_ != nullptr && !selectedName().empty()) {
            deleteButton_->setNormalState();
        } else {
            deleteButton_->setDisabledState();
        }
    }
    if (createButton_ != nullptr) {
        if (names_.size() < kMaxPlayers) {
            createButton_->setNormalState();
        } else {
            createButton_->setDisabledState();
        }
    }
    if (pageCount() > 1) {
        gui().showButton(PAGE_UP);
        gui().showButton(PAGE_DOWN);
        for (int32_t id : {PAGE_UP, PAGE_DOWN}) {
            auto* button = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(id));
            // With 3 pages, page_ 0 disables only the up button and page_ 2 only the down button,
            // since 2 + 1 is not below 3.
            bool useful = id == PAGE_UP ? page_ > 0 : page_ + 1 < pageCount();
            if (button != nullptr) {
                if (useful) {
                    button->setNormalState();
                } else {
                    button->setDisabledState();
                }
            }
        }
    } else {
        gui().hideButton(PAGE_UP);
        gui().hideButton(PAGE_DOWN);
    }
}

void SG_WINDOW_PLAYERS::onShow() {
    // Has to come first: selecting looks the name up in names_, and the buttons depend on both the
    // page and the pick.
    fill();
    selectCurrent();
    updateButtons();
}

void SG_WINDOW_PLAYERS::onHidden() {
    if (gScreenHost* host = screenHost()) {
        host->showTitle();
    }
}

void SG_WINDOW_PLAYERS::onCommand(int32_t id) {
    gScreenHost* host = screenHost();
    TAM::gWindowManager* windows = owner();
    switch (id) {
    case LIST:
        updateButtons();
        break;
    case CREATE: {
        auto* entry = windows != nullptr
                          ? dynamic_cast<TAM::G_WINDOW_EDITBOX*>(windows->find(kNameEntry))
                          : nullptr;
        if (list_ == nullptr || entry == nullptr) {
            break;
        }
        entry->setValidator(&nameIsFree, this);
        entry->setResultCallback(&nameEntered, this);
        entry->setMaxLength(kPlayerNameLength);
        entry->setDenied(nameEntryDenied());
        windows->show(kNameEntry, false);
        break;
    }
    case DELETE: {
        std::u16string name = selectedName();
        auto* question = windows != nullptr
                             ? dynamic_cast<SG_WINDOW_CONFIRM_EX*>(windows->find(kDeleteQuestion))
                             : nullptr;
        if (name.empty() || question == nullptr) {
            break;
        }
        question->setAnswerCallback(this, &deleteAnswered);
        question->setSubject(name);
        windows->show(kDeleteQuestion, false);
        break;
    }
    case CHOOSE: {
        hide(false);
        if (list_ != nullptr && host != nullptr) {
            std::u16string name = selectedName();
            // With nothing picked, the host is left without a current player.
            host->setCurrentPlayer(name.empty() ? nullptr : host->findPlayer(name));
        }
        break;
    }
    case PAGE_UP:
    case PAGE_DOWN: {
        int32_t next = page_ + (id == PAGE_UP ? -1 : 1);
        if (next >= 0 && next < pageCount()) {
            // Turning a page picks nobody else: the pick shows again on its own page.
            picked_ = selectedName();
            page_ = next;
            fill();
            if (list_ != nullptr) {
                list_->selectByText(picked_);
            }
        }
        updateButtons();
        break;
    }
    case BACK:
        // Back to the title; the player who was current stays so.
        hide(false);
        break;
    default:
        break;
    }
}

bool SG_WINDOW_PLAYERS::nameIsFree(void*, const std::u16string& name) {
    gScreenHost* host = screenHost();
    // Refuses a name that is empty once tidied or already taken, and every name when there is no
    // host to ask.
    return host != nullptr && !tidyName(name).empty() && !host->playerExists(name);
}

void SG_WINDOW_PLAYERS::nameEntered(void* context, bool ok, const std::u16string& name) {
    auto* self = static_cast<SG_WINDOW_PLAYERS*>(context);
    gScreenHost* host = screenHost();
    if (!ok || host == nullptr || host->createPlayer(name) == nullptr) {
        return;
    }
    // The new player is picked in the list; it becomes current only with "choose".
    self->fill();
    self->selectName(name);
    self->updateButtons();
    host->savePlayers();
    host->saveSettings();
}

void SG_WINDOW_PLAYERS::deleteAnswered(void* context, bool yes) {
    auto* self = static_cast<SG_WINDOW_PLAYERS*>(context);
    gScreenHost* host = screenHost();
    // Read before fill() replaces the rows, because the selected row is what names the player to
    // remove.
    std::u16string name = self->selectedName();
    if (!yes || host == nullptr || name.empty() || !host->removePlayer(name)) {
        return;
    }
    self->fill();
    // Picks whoever the host holds as current after the removal, or the first name if there is
    // nobody.
    self->selectCurrent();
    self->updateButtons();
    host->savePlayers();
    host->saveSettings();
}

} // namespace game
