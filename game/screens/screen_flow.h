#pragma once
// The flow between the menu screens: which window a click leads to. Each row names a window,
// a widget id and the steps that follow its click; steps marked afterHidden wait until that
// window's closing effect has ended. The plain windows (SG_WINDOW_FLOW) follow their rows as
// they stand; the title screens run theirs for the commands that need no player. Screens with
// classes of their own have no rows.
#include "engine/gui/dialogs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class gFlowAction : int32_t {
    Show,           // show the named window
    Hide,           // hide the named window
    HideSelf,       // hide the window that was clicked
    DetachSelf,     // release the clicked window's resources
    ShowTitle,      // the title screens
    LevelCommand,   // a "level_" command for the level in play
    Save,           // save the players and the game settings
    ConfirmQuit,    // ask with the named confirm window; yes ends the program
    TutorialMoveOn, // the tutorial's running step of the named type is done
};

struct gFlowStep {
    gFlowAction action;
    std::string argument; // a window name or a level command
    bool afterHidden = false;
};

struct gFlowRow {
    std::string window;
    int32_t id;
    std::vector<gFlowStep> steps;
};

// Every row, in screen order.
const std::vector<gFlowRow>& screenFlow();
// The row of a click; null when the flow names none.
const gFlowRow* findFlow(const std::string& window, int32_t id);

// Runs the steps of a click on window: the immediate ones now; the afterHidden ones are
// appended to pending, for runPendingFlow once the window has hidden.
void runFlow(TAM::G_WINDOW& window, const gFlowRow& row, std::vector<gFlowStep>& pending);
void runPendingFlow(TAM::G_WINDOW& window, std::vector<gFlowStep>& pending);

// A plain window that follows the flow table for its clicks. It stands in for screens whose
// own class is still to come, so that they open, close and lead on as the game expects, and it
// is the game's plain window: one without rows acts as G_WINDOW_SIMPLE, while a notice such as
// "purchase_success" closes on its OK button.
class SG_WINDOW_FLOW : public TAM::G_WINDOW_SIMPLE {
public:
    using G_WINDOW_SIMPLE::G_WINDOW_SIMPLE;
    void onCommand(int32_t id) override;
    void onHidden() override;

private:
    std::vector<gFlowStep> pending_;
};

} // namespace game
