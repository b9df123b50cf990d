#pragma once
// Folder lookups shared by every platform (POSIX).
#include <string>

namespace TAM::platform {

// The process's current folder, without a trailing slash.
std::string currentFolder();
// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share (no trailing slash).
std::string xdgDataHome();
// The folder holding the running executable.
std::string executableFolder();
// The folder that holds "Resources": the executable's own folder when it has one, else
// <prefix>/share/pinfall for an installed game (the executable lives in <prefix>/bin).
// Falls back to the executable's folder when neither has it.
std::string findStartFolder(const std::string& exeFolder);
// Makes the folder the process's current folder; false when it cannot.
bool changeFolder(const std::string& folder);

} // namespace TAM::platform
