/*
 * Runs an Xvfb child process for as long as the object lives. The constructor blocks until the
 * server reports its display number through a pipe, and the destructor terminates the child and
 * reaps it.
 */
#include "tests/render/private_display.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace render_test {

PrivateDisplay::PrivateDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    // Xvfb picks a free display number and writes it to the descriptor once it accepts clients.
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* args[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    // The child inherits the pipe's write end under the same number, since plain pipe descriptors
    // stay open across exec.
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char* const*>(args), environ) !=
        0) {
        pid_ = -1;
        close(fds[0]);
        close(fds[1]);
        return;
    }
    // With the parent's copy closed, a child that exits early gives end of file, which ends the
    // loop below at once.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The ten seconds apply to each wait for a byte, not to the whole number.
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace render_test
