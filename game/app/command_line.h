#pragma once
// The game's command line: what a player may ask for at start (help, the version, the display
// mode of this start, a language, another data folder) and the application id the desktop knows
// the game by.
#include <optional>
#include <string>
#include <vector>

namespace game {

// The reverse-DNS id of the game: its menu entry, icons, software-centre entry and window class.
inline constexpr const char* kApplicationId = "net.pinfallgames.PinfallSolitaire";
// The window's title, the same in every language.
inline constexpr const char* kWindowTitle = "Pinfall Solitaire";

struct gCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // For this start only: true --fullscreen, false --windowed (the last one given counts).
    std::optional<bool> fullscreen;
    // --lang CODE: a language code, or "auto" for the locale's.
    std::string language;
    // --data DIR: a Resources folder, or a folder that holds one.
    std::string dataFolder;
    // For Error: what was wrong, one line.
    std::string error;
};

gCommandLine parseCommandLine(const std::vector<std::string>& args);
// The options, as --help prints them.
std::string usageText();
// The version line of --version.
std::string versionText();

// The folder holding "Resources" for --data DIR: DIR itself when it holds one, DIR's parent
// when DIR is a folder named Resources; empty when neither (the error says why).
std::string startFolderForData(const std::string& dir, std::string& error);

// The choices of this start, kept for the game's start-up (process-wide, set once at entry).
gCommandLine& startArguments();

} // namespace game
