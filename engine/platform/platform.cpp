/*
 * Holds the one installed platform in a function-local static, which is built on first use and so
 * works even during static initialisation.
 */
#include "engine/platform/platform.h"

#include "engine/platform/headless/headless_platform.h"

#include <cstdio>

namespace TAM::platform {

namespace {
std::unique_ptr<IPlatform>& installed() {
    static std::unique_ptr<IPlatform> platform;
    return platform;
}
} // namespace

IPlatform& current() {
    auto& platform = installed();
    if (!platform) {
        platform = std::make_unique<HeadlessPlatform>();
    }
    return *platform;
}

void install(std::unique_ptr<IPlatform> platform) {
    // The previous platform is destroyed here, so references obtained earlier from current()
    // become invalid.
    installed() = std::move(platform);
}

void uninstall() {
    installed().reset();
}

void echoToStderr(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace TAM::platform
