/*
 * Maps a signal id to its name by using the id as a table index, so the names must stay in the
 * order of the ids in sgSignal.
 */
#include "game/gameplay/signals.h"

namespace game {

const char* signalName(int32_t id) {
    static const char* const kNames[SIGNAL_COUNT] = {
        "tutorial_step_started",
        "tutorial_finished",
        "option_sound_volume",
        "option_music_volume",
        "option_fullscreen",
        "option_game_cursor",
        "option_back_changed",
        "option_faces_changed",
        "level_started",
        "board_shown",
        "all_specials_collected",
        "card_selected",
        "cards_matched",
        "cards_dealt",
        "stockpile_empty_clicked",
        "named_value",
        "next_level",
    };
    // Tested before the table is read; the last valid index is 16.
    if (id < 0 || id >= SIGNAL_COUNT) {
        return "";
    }
    return kNames[id];
}

} // namespace game
