#pragma once
// The program's command line, read by the process entry point before any platform starts: a
// game registers a handler that answers --help and the like without opening a window, names
// the desktop's id for its window and may choose another folder of data.
#include <string>
#include <vector>

namespace TAM {

// args: the arguments after the program's name. Answers -1 to go on with the start, else the
// process's exit status.
using CommandLineHandler = int (*)(const std::vector<std::string>& args);

// Stores the handler (from a static initializer, like the main callback); true.
bool registerCommandLine(CommandLineHandler handler);
// Runs the registered handler; -1 when there is none.
int handleCommandLine(int argc, char** argv);

// Set by the handler, read by the entry point.
struct StartChoices {
    // The desktop's id for the window (X11 class, Wayland application id); empty: SDL's own.
    std::string applicationId;
    // The folder that holds Resources; empty: the platform's own choice.
    std::string startFolder;
};
StartChoices& startChoices();

} // namespace TAM
