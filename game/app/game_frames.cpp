// The frame in progress kept in the save folder: written after every move, read when its level
// starts again (or from the title's Continue), moved aside when it cannot be trusted.
#include "game/app/game.h"

#include "game/app/game_internal.h"

#include "engine/platform/durable_file.h"
#include "engine/service/timer.h"
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/scoring.h"
#include "game/progression/frame_file.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/progression/statistics.h"

#include <cstdio>
#include <iostream>
#include <utility>

namespace game {

// An empty result means there is no save folder or no current player; callers take it as nothing
// to save, read or delete. The folder and the file name are joined as they are, with no separator
// put between them.
std::string gGame::frameFilePath() const {
    if (saveFolder_.empty() || g_currentPlayer == nullptr) {
        return {};
    }
    return saveFolder_ + frameFileName(g_currentPlayer->nameUtf8());
}

void gGame::saveFrame(const sgFrameState& frame) {
    std::string path = frameFilePath();
    if (path.empty()) {
        return;
    }
    // The scene's frame is const, so a copy takes the player and pack names. Those names are what
    // savedFrame and loadLevelOrFrame later compare before they accept the frame.
    sgFrameState state = frame;
    state.player = g_currentPlayer->nameUtf8();
    state.pack = catalogue().currentPackName();
    // The counters the frame changed go first: the frame file never runs ahead of them.
    savePlayersChecked();
    std::string error;
    if (!saveFrameFile(path, state, error)) {
        std::cerr << "pinfall: the frame in progress was not saved: " << error << "\n";
    }
}

void gGame::discardFrame() {
    std::string path = frameFilePath();
    if (!path.empty()) {
        // The result is ignored, so discarding when no frame file exists does nothing.
        std::remove(path.c_str());
    }
}

// Has a side effect: a frame that is refused is moved aside here, so even a plain query through
// hasFrameInProgress can rename the file and leave a notice.
std::optional<sgFrameState> gGame::savedFrame() {
    std::string path = frameFilePath();
    if (path.empty()) {
        return std::nullopt;
    }
    sgFrameState state;
    std::string error;
    FrameFileRead read = loadFrameFile(path, state, error);
    // No file is the ordinary case, so it answers none without a notice.
    if (read == FrameFileRead::Missing) {
        return std::nullopt;
    }
    if (read == FrameFileRead::Ok && state.player != g_currentPlayer->nameUtf8()) {
        error = "it belongs to another player";
    }
    // Both the reader's own error and the wrong-player text set above end here; an empty error is
    // what lets the frame through.
    if (!error.empty()) {
        setAsideFrame(path, error);
        return std::nullopt;
    }
    return state;
}

void gGame::setAsideFrame(const std::string& path, const std::string& why) {
    std::string kept = TAM::platform::moveAside(path, ".damaged");
    std::cerr << "pinfall: the frame in progress " << path << " cannot be continued (" << why
              << "); kept as " << kept << "\n";
    // Only stored here; showFrameNotice displays it later, and a newer notice replaces one still
    // waiting.
    frameNotice_ = localText("hud_frame_not_continued");
}

// With an empty packName the levelIndex is ignored and only the difficulty has to match.
bool gGame::hasFrameInProgress(const std::string& packName, int32_t levelIndex) {
    std::optional<sgFrameState> state = savedFrame();
    return state && g_currentPlayer != nullptr &&
           state->difficulty == g_currentPlayer->difficulty() &&
           (packName.empty() || (state->pack == packName && state->levelIndex == levelIndex));
}

bool gGame::continueFrame() {
    std::optional<sgFrameState> state = savedFrame();
    // A frame of another difficulty is refused but its file stays, so it can be continued after
    // switching back.
    if (!state || g_currentPlayer == nullptr ||
        state->difficulty != g_currentPlayer->difficulty()) {
        return false;
    }
    const gPackDescription* pack = catalogue().findPack(state->pack);
    if (pack == nullptr) {
        setAsideFrame(frameFilePath(), "its pack is not there");
        return false;
    }
    return startLevel(pack->index(), state->levelIndex, std::string());
}

// The catalogue must already stand on the level being started, because its current pack and index
// decide whether the saved frame belongs to it.
bool gGame::loadLevelOrFrame(const std::string& levelFile) {
    std::optional<sgFrameState> state = savedFrame();
    bool mine = state && g_currentPlayer != nullptr &&
                state->difficulty == g_currentPlayer->difficulty() &&
                state->pack == catalogue().currentPackName() &&
                state->levelIndex == catalogue().currentLevelIndex();
    if (!mine) {
        // Another level begun: the frame left in progress is given up.
        if (state) {
            discardFrame();
        }
        return gameplay_->loadLevel(levelFile);
    }
    int32_t continued = gameplay_->continueLevel(levelFile, *state);
    if (continued < 0) {
        return false;
    }
    // Zero still counts as a started level, but the frame is moved aside; a positive result means
    // it was continued.
    if (continued == 0) {
        setAsideFrame(frameFilePath(), "its level has changed");
    } else {
        // Level indexes count from 0, so index 4 is announced as 5.
        frameNotice_ =
            formatWithValue(localText("hud_continue_frame"), catalogue().currentLevelIndex() + 1);
    }
    return true;
}

// Changes its two arguments only when it returns true. Asking for level 7 of a pack whose saved
// hard frame is on level 3 turns levelIndex into 3.
bool gGame::redirectToFrame(int32_t& levelIndex, std::string& packName) {
    if (g_currentPlayer == nullptr || g_currentPlayer->difficulty() != kHard) {
        return false;
    }
    std::optional<sgFrameState> state = savedFrame();
    if (!state || state->difficulty != kHard || catalogue().findPack(state->pack) == nullptr) {
        return false;
    }
    std::string pack = packName.empty() ? catalogue().currentPackName() : packName;
    if (state->pack != pack || state->levelIndex == levelIndex) {
        return false;
    }
    // Every frame counts in hard mode: the one begun is played before any other of its pack.
    levelIndex = state->levelIndex;
    packName = state->pack;
    return true;
}

void gGame::countPlayTime() {
    // Time at the table, not in the menus or paused.
    if (g_currentPlayer == nullptr || !gameplay_->loaded || !gameplay_->board().active ||
        gameplay_->pauseCount > 0) {
        return;
    }
    playSeconds_ += TAM::g_frameDelta;
    if (playSeconds_ >= 1.0f) {
        // Whole seconds go to the counter and the fraction is carried over: 0.75 plus a 0.5 delta
        // gives 1.25, so 1 is counted and 0.25 kept.
        auto whole = static_cast<int32_t>(playSeconds_);
        playSeconds_ -= static_cast<float>(whole);
        g_currentPlayer->addCounter(kStatSeconds, whole);
    }
}

void gGame::showFrameNotice() {
    if (!frameNotice_.empty()) {
        // The exchange empties the notice before it is shown, so it appears once.
        showScoreMessage(std::exchange(frameNotice_, {}));
    }
}

} // namespace game
