// bench_frame_save: what keeping the frame in progress costs a move. Pack01's largest level is
// played headless through the real scene, following the hint; after every move, once its cards
// have landed, the frame is taken (captureFrame) and written durably (saveFrameFile: a fresh
// file, fsync, rename, fsync of the folder) into a temporary folder, as the game does.
//
//   bench_frame_save [moves]        (default 200; levels are dealt again as they end)
//
// Output: one summary line
//   frame_save moves=N bytes=B capture_us_median=A write_ms_median=W write_ms_p95=P write_ms_max=M
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"
#include "game/progression/frame_file.h"
#include "tools/level/driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double at(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[static_cast<size_t>(share * (values.size() - 1))];
}

std::string largestLevel() {
    std::string best;
    std::uintmax_t size = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PINFALL_PACK_DIR)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("level_", 0) == 0 && entry.file_size() > size) {
            size = entry.file_size();
            best = entry.path().string();
        }
    }
    return best;
}

// One move as the hint shows it; false when the frame has ended.
bool hintedMove(level_tool::LevelDriver& driver) {
    game::sgGameplay& gameplay = driver.gameplay();
    if (gameplay.frameEnded()) {
        return false;
    }
    game::sgHint hint = gameplay.findHint();
    if (hint.kind != game::sgHint::CARDS) {
        driver.pressDeck();
        return true;
    }
    for (game::sgCard* card : hint.cards) {
        auto& slots = gameplay.board().stockpile().slots;
        bool pressed = false;
        for (size_t k = 0; k < slots.size(); ++k) {
            if (!slots[k].cards.empty() && slots[k].cards.back() == card) {
                pressed = driver.pressSlot(static_cast<int32_t>(k));
            }
        }
        if (!pressed) {
            driver.pressCard(card->live.id);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_frame_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / game::frameFileName("bench")).string();
    std::string level = largestLevel();
    level_tool::LevelDriver driver;
    level_tool::DriverOptions options;
    options.seed = 7;
    std::string error;
    if (level.empty() || !driver.load(level, options, error)) {
        std::fprintf(stderr, "bench_frame_save: %s\n", error.c_str());
        return 1;
    }
    driver.waitIdle();
    std::vector<double> captures;
    std::vector<double> writes;
    size_t bytes = 0;
    for (int move = 0; move < moves; ++move) {
        if (!hintedMove(driver)) {
            if (!driver.reload(error)) {
                std::fprintf(stderr, "bench_frame_save: %s\n", error.c_str());
                return 1;
            }
        }
        driver.waitIdle();
        Clock::time_point start = Clock::now();
        game::sgFrameState state = driver.gameplay().captureFrame();
        captures.push_back(msSince(start) * 1000.0);
        start = Clock::now();
        if (!game::saveFrameFile(path, state, error)) {
            std::fprintf(stderr, "bench_frame_save: %s\n", error.c_str());
            return 1;
        }
        writes.push_back(msSince(start));
        bytes = game::writeFrameState(state).size();
    }
    std::filesystem::remove_all(folder);
    std::printf("frame_save moves=%d bytes=%zu capture_us_median=%.1f write_ms_median=%.2f "
                "write_ms_p95=%.2f write_ms_max=%.2f\n",
                moves, bytes, at(captures, 0.5), at(writes, 0.5), at(writes, 0.95),
                at(writes, 1.0));
    return 0;
}
