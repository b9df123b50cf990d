// "players.save": the bounded reader on any bytes, and the writer's round trip on whatever it
// accepts (what it writes reads back whole and writes the same bytes again).
#include "game/progression/player_list.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::gPlayerList list;
    if (!game::readPlayersFile(data, size, list).whole) {
        return 0;
    }
    std::vector<uint8_t> written;
    std::string error;
    if (!game::writePlayersFile(list, written, error)) {
        return 0; // a counter with no binary form: the save is refused, nothing is lost
    }
    game::gPlayerList again;
    if (!game::readPlayersFile(written.data(), written.size(), again).whole) {
        std::abort();
    }
    std::vector<uint8_t> rewritten;
    if (!game::writePlayersFile(again, rewritten, error) || rewritten != written) {
        std::abort();
    }
    return 0;
}
