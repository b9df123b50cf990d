#pragma once
// What the game object's source files share among themselves and nobody else uses.
#include "engine/core/any.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/transform.h"
#include "game/app/game.h"

#include <string>

namespace game {

class gPlayer_Solitaire;

// The current player (null when nobody is chosen); currentPlayer() reads it.
extern gPlayer_Solitaire* g_currentPlayer;

inline constexpr const char* kEditionsFile = "data/share/main/other editions.plist";
inline constexpr const char* kEarsFile = "data/share/main/other ears.xml";
inline constexpr const char* kCursorFile = "data/share/main/other gCursor.xml";
inline constexpr const char* kCardFacesFile = "data/share/main/other cards_faces.xml";

// Readers of a dictionary value: empty or false when the key is missing or of another kind
// (a flag also reads from a 0/1 integer).
const TAM::gAnyMap* mapOf(const TAM::gAny& value);
std::string stringOf(const TAM::gAny& dictionary, const std::string& key);
bool boolOf(const TAM::gAny& dictionary, const std::string& key);

// The picture drawn beside the 4:3 picture on a wider or taller screen.
struct gGame::Borders {
    TAM::G_SPRITE tile;
    TAM::G_SPRITE line;
    TAM::TS_TRANSFORM3 place;
    bool loaded = false;
};

} // namespace game
