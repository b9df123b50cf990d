#pragma once
// The player of `pinfall-level simulate`: the gameplay's greedy and random move choice, under
// the names the level tool has always used.
#include "game/gameplay/move_bot.h"

namespace level_tool {

using game::BotCard;
using game::BotMove;
using game::BotSlot;
using game::BotStrategy;
using game::BotTarget;
using game::BotView;
using game::chooseMove;
using game::parseStrategy;
using game::valuesMatch;

} // namespace level_tool
