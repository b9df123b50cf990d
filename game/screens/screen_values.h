#pragma once
// Small helpers the pack and level screens share: numbers as wide text, tile sizes from their
// elements, the player's record of a pack in the current mode.
#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace game {

class gPackDescription;
class sgScreenHost;
class sgTileItem;
struct gPackRecord;

std::u16string decimalText(int32_t value);
// The "size" attribute: two numbers, width and height; false (nothing set) with fewer.
bool readTileSize(const pugi::xml_node& element, sgTileItem& item);
// The current player's record of the pack in the current mode; null without a player or
// progress.
const gPackRecord* packRecordOf(sgScreenHost& host, const gPackDescription& pack);
bool hardMode(sgScreenHost& host);
// The string-table key of a pack's name: "pack_NN_name" for the pack with index NN - 1.
std::string packNameKey(const gPackDescription& pack);

} // namespace game
