#pragma once
// sgHUD_ButtonWithLabel: a booster or menu button with its amount; links and actions only.
#include "game/gameplay/hud/hud_base.h"

namespace game {

class sgHUD_ButtonWithLabel : public sgHUD_Base {
public:
    using sgHUD_Base::sgHUD_Base;
};

} // namespace game
