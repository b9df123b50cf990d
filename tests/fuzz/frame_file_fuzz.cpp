// "frame-*.save": the bounded reader on any bytes, and the writer's round trip on whatever it
// accepts (what it writes reads back equal and writes the same bytes again).
#include "game/progression/frame_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::sgFrameState state;
    std::string error;
    if (!game::readFrameState(data, size, state, error)) {
        return 0;
    }
    std::vector<uint8_t> written = game::writeFrameState(state);
    game::sgFrameState again;
    if (!game::readFrameState(written.data(), written.size(), again, error) || !(again == state) ||
        game::writeFrameState(again) != written) {
        std::abort();
    }
    game::frameStateJson(again);
    return 0;
}
