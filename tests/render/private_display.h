#pragma once
// A virtual X display of our own (Xvfb) for the render tests, so that their windows never meet
// another test's windows and the screen has the size a test needs.
#include <string>
#include <sys/types.h>

namespace render_test {

class PrivateDisplay {
public:
    // Starts Xvfb with one screen of the size; name() is empty when it could not start.
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // ":N", or empty.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace render_test
