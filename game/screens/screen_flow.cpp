/*
 * Turns clicks in the menu windows into steps read from a table. A click's window name and widget
 * id select a row; its immediate steps run at once, and the deferred ones wait in the window's own
 * list until onHidden. Steps act through the window's manager or the installed host, and are
 * skipped when the one they need is absent.
 */
#include "game/screens/screen_flow.h"

#include "engine/gui/window_manager.h"
#include "game/screens/screen_host.h"

namespace game {

namespace {

gFlowStep now(gFlowAction action, std::string argument = {}) {
    return {action, std::move(argument), false};
}

using A = gFlowAction;

std::vector<gFlowRow> buildFlow() {
    return {
        // Play (1), Options (2) and Shop (7) depend on the player: SG_WINDOW_TITLE decides.
        {"title", 3, {now(A::ConfirmQuit, "title_exit")}},
        {"title", 4, {now(A::Show, "trophy")}},
        {"title", 5, {now(A::Show, "help")}},
        {"title", 9, {now(A::Show, "statistics")}},
        {"title",
         6,
         {now(A::Hide, "title_top"), now(A::Hide, "title_logo"), now(A::HideSelf),
          now(A::Show, "player_list")}},
        {"title_top", 3, {now(A::ConfirmQuit, "title_exit")}},
        // Every other screen (the mode selection, the packs and levels, the pause menu, the
        // finish panel, the options, the credits, help, the player list, the shop and the
        // trophy windows) has its own class with its own commands.
        {"mode_select_pack_lock", 1, {now(A::HideSelf)}},
        {"purchase_success", 1, {now(A::HideSelf)}},
        {"save_notice", 1, {now(A::HideSelf)}},
    };
}

// The host is looked up when the answer comes, not when the question is asked, so one uninstalled
// in between is simply not called.
void answerQuit(void*, bool yes) {
    if (yes) {
        if (gScreenHost* host = screenHost()) {
            host->quit();
        }
    }
}

void runStep(TAM::G_WINDOW& window, const gFlowStep& step) {
    TAM::gWindowManager* windows = window.owner();
    gScreenHost* host = screenHost();
    switch (step.action) {
    case A::Show:
        if (windows != nullptr) {
            windows->show(step.argument, false);
        }
        break;
    case A::Hide:
        if (windows != nullptr) {
            windows->hide(step.argument, false);
        }
        break;
    case A::HideSelf:
        window.hide(false);
        break;
    case A::DetachSelf:
        window.detach(false);
        break;
    case A::ShowTitle:
        if (host != nullptr) {
            host->showTitle();
        }
        break;
    case A::LevelCommand:
        if (host != nullptr) {
            host->levelCommand(step.argument);
        }
        break;
    case A::Save:
        if (host != nullptr) {
            host->savePlayers();
            host->saveSettings();
        }
        break;
    case A::TutorialMoveOn:
        if (host != nullptr) {
            host->tutorialMoveOnFor(step.argument);
        }
        break;
    case A::ConfirmQuit:
        if (windows != nullptr) {
            // answerQuit ignores its first argument, so no object is passed along.
            windows->showConfirm(step.argument, nullptr, &answerQuit, false);
        }
        break;
    }
}

} // namespace

const std::vector<gFlowRow>& screenFlow() {
    // Built on the first call and never changed afterwards, which keeps the row pointers from
    // findFlow valid.
    static const std::vector<gFlowRow> rows = buildFlow();
    return rows;
}

const gFlowRow* findFlow(const std::string& window, int32_t id) {
    for (const gFlowRow& row : screenFlow()) {
        // Both parts must match, since ids repeat between windows: 3 stands under "title" and
        // under "title_top". The first matching row wins.
        if (row.id == id && row.window == window) {
            return &row;
        }
    }
    return nullptr;
}

void runFlow(TAM::G_WINDOW& window, const gFlowRow& row, std::vector<gFlowStep>& pending) {
    for (const gFlowStep& step : row.steps) {
        // A deferred step does not hold up those behind it: of A, B (afterHidden) and C, A and C
        // run now and B is left in pending. Entries are appended, so steps from an earlier click
        // stay queued ahead.
        if (step.afterHidden) {
            pending.push_back(step);
        } else {
            runStep(window, step);
        }
    }
}

void runPendingFlow(TAM::G_WINDOW& window, std::vector<gFlowStep>& pending) {
    // Steps may show this window again, which must start with nothing pending.
    std::vector<gFlowStep> steps;
    // The swap also keeps the loop valid, as a step that leads to new entries in pending does not
    // touch the list being walked.
    steps.swap(pending);
    for (const gFlowStep& step : steps) {
        runStep(window, step);
    }
}

void SG_WINDOW_FLOW::onCommand(int32_t id) {
    // An id without a row does nothing.
    if (const gFlowRow* row = findFlow(name(), id)) {
        runFlow(*this, *row, pending_);
    }
}

void SG_WINDOW_FLOW::onHidden() {
    runPendingFlow(*this, pending_);
}

} // namespace game
