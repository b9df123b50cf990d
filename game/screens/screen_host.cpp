#include "game/screens/screen_host.h"

namespace game {

namespace {

gScreenHost*& installedHost() {
    static gScreenHost* host = nullptr;
    return host;
}

} // namespace

gScreenHost* screenHost() {
    return installedHost();
}

void setScreenHost(gScreenHost* host) {
    installedHost() = host;
}

} // namespace game
