#pragma once
// The player list ("player_list": 4 the list, 5 new player, 6 delete the selected one, 8 play
// as the selected one, 9 and 10 turn the list's pages) and its delete question
// ("player_confirm_delete", whose label 2 holds the question's format for the name).
#include "engine/gui/dialogs.h"
#include "engine/gui/window.h"

#include <string>
#include <vector>

namespace TAM {
class TC_GUI_BUTTON5;
class TC_GUI_LISTBOX;
} // namespace TAM

namespace game {

class SG_WINDOW_CONFIRM_EX : public TAM::G_WINDOW_CONFIRM {
public:
    enum : int32_t { QUESTION = 2 };
    using G_WINDOW_CONFIRM::G_WINDOW_CONFIRM;

    // Label 2 shows the format (the layout's text, kept at the first use) filled with the text.
    void setSubject(const std::u16string& text);
    const std::u16string& format() const { return format_; }

private:
    std::u16string format_;
};

class SG_WINDOW_PLAYERS : public TAM::G_WINDOW {
public:
    enum : int32_t {
        LIST = 4,
        CREATE = 5,
        DELETE = 6,
        CHOOSE = 8,
        PAGE_UP = 9,
        PAGE_DOWN = 10,
        BACK = 11
    };
    static constexpr const char* kNameEntry = "player_enter_name";
    static constexpr const char* kDeleteQuestion = "player_confirm_delete";
    // More players than this are refused: the list pages, but it must stay browsable.
    static constexpr size_t kMaxPlayers = 60;

    explicit SG_WINDOW_PLAYERS(const pugi::xml_node& element);
    void onShow() override;
    void onHidden() override;
    void onCommand(int32_t id) override;

    // The page of names on show (rows of the list box each).
    int32_t page() const { return page_; }
    int32_t pageCount() const;
    // The selected name; empty when none.
    std::u16string selectedName() const;

private:
    void fill();
    void selectName(const std::u16string& name);
    void selectCurrent();
    void updateButtons();
    size_t rows() const;
    static bool nameIsFree(void* context, const std::u16string& name);
    static void nameEntered(void* context, bool ok, const std::u16string& name);
    static void deleteAnswered(void* context, bool yes);

    TAM::TC_GUI_LISTBOX* list_ = nullptr;
    TAM::TC_GUI_BUTTON5* createButton_ = nullptr;
    TAM::TC_GUI_BUTTON5* deleteButton_ = nullptr;
    std::vector<std::u16string> names_;
    int32_t page_ = 0;
    // The player picked, kept while pages without it are shown.
    std::u16string picked_;
};

} // namespace game
