/*
 * Keeps the two installed host pointers in function-local statics, each reached through one
 * accessor returning a reference, so that setter and getter share the same slot; neither pointer
 * is deleted here.
 */
#include "game/screens/screen_host.h"

namespace game {

namespace {

gScreenHost*& installedHost() {
    static gScreenHost* host = nullptr;
    return host;
}

sgScreenHost*& installedPlayHost() {
    static sgScreenHost* host = nullptr;
    return host;
}

} // namespace

sgScreenHost* playScreenHost() {
    return installedPlayHost();
}

void setPlayScreenHost(sgScreenHost* host) {
    installedPlayHost() = host;
}

gScreenHost* screenHost() {
    return installedHost();
}

void setScreenHost(gScreenHost* host) {
    installedHost() = host;
}

} // namespace game
