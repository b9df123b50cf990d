#pragma once
// What the demo's parts share while it runs: the window manager, the sound catalogue, the
// font list and the click sparkles. Created by the init callback, destroyed by shutdown.
#include "engine/audio/sound_manager.h"
#include "engine/graphics/font.h"
#include "engine/gui/window_manager.h"
#include "tools/demo/sparkles.h"

#include <memory>

namespace demo {

struct DemoApp {
    TAM::gFontList fonts;
    std::unique_ptr<TAM::TC_SOUND_MANAGER> sounds;
    std::unique_ptr<TAM::gWindowManager> windows;
    Sparkles sparkles;
    bool sparklesOn = true;
};

// The running demo's parts; null outside init .. shutdown.
DemoApp* app();

// Plays an effect of the "sounds" group by name ("btnclick" for none).
void playEffect(const std::string& name);

} // namespace demo
