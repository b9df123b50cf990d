#pragma once
// gTrace: what the game shows, told as text for the end-to-end tests. Off unless the
// environment has PINFALL_TRACE=1; then the game prints to standard output, one line each,
// flushed at once:
//
//   window NAME opening|shown|closing|hidden
//       a menu window's state changed: "shown" once its opening effect has put it in place,
//       "hidden" once its closing effect has ended.
//   board pack=P level=L try=T/M input=0|1 money=N score=N pins=C/T stockpile=N deck=X,Y
//         ask=0|1 free=ID:RANK:X,Y;... hint=ID,ID|deck|end|- undo=0|1 bonus=ID,...|-
//       the level's board, printed after each change once no card flies. input is 1 when a
//       press reaches the board (not paused, not busy, not blocked). deck is where a click
//       deals from the stockpile (or ends the try when it is empty). ask is 1 while the empty
//       deck asks for a second click before it ends the frame. free lists every card a
//       click can take: board cards by id, the top card of slot K as sK; RANK is the value
//       modulo 13 (* for a joker), X,Y a point that hits that card alone; "-" when none.
//       hint names what the hint makes glow (board ids and sK, "deck", "end" for ending the
//       try, "-" while none glows); undo is 1 when a move can be taken back; bonus lists the
//       free cards that carry a bonus ("-" when none).
//   focus NAME
//       the keyboard focus moved, to: "WINDOW ID", a widget of a menu window; "WINDOW ID row
//       R", row R of its list; "WINDOW item N", the N-th item of its pager ("WINDOW pager K
//       item N" in its K-th other pager); "tutorial 3", the tutorial's Skip; in a level
//       "card ID", "slot K" or "deck". Printed once the windows rest.
//   trophy NAME earned|locked
//       a trophy's earned flag changed (a trophy earned in play, or the flags worked out
//       again when a player becomes current).
//
// Coordinates are the game's 1024 x 768 picture, which is the window's own when the window
// is not scaled.
#include <map>
#include <string>

namespace TAM {
class gWindowManager;
}

namespace game {

class gTrophyManager;
class sgGameplay;
class sgGameplayHost;

class gTrace {
public:
    // Whether PINFALL_TRACE=1 was set when the program started.
    static bool enabled();

    // Once a frame, after the frame's update: prints what changed since the last call.
    void frame(const TAM::gWindowManager& windows, const gTrophyManager* trophies,
               const sgGameplay* gameplay, sgGameplayHost& host);

    // Prints the focus line when the name differs from the last one printed.
    void focus(const std::string& name);

    // The board line as described above; empty while something flies or no level is on.
    static std::string boardLine(const sgGameplay& gameplay, sgGameplayHost& host);

private:
    std::map<std::string, std::string> windowStates_;
    std::map<std::string, bool> earned_;
    std::string board_;
    std::string focus_;
};

} // namespace game
