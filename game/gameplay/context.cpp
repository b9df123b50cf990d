/*
 * Forwards a gameplay sound to the sound manager, when there is one.
 */
#include "game/gameplay/context.h"

#include "engine/audio/sound_manager.h"

namespace game {

void sgContext::playSound(const std::string& name) const {
    if (sounds != nullptr) {
        sounds->playSound("sounds", name);
    }
}

} // namespace game
