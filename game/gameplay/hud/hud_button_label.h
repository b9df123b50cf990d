#pragma once
// sgHUD_ButtonWithLabel: a booster or menu button with its amount; links and actions only.
#include "game/gameplay/hud/hud_base.h"

namespace game {

class sgHUD_ButtonWithLabel : public sgHUD_Base {
public:
    using sgHUD_Base::sgHUD_Base;

    // "joker_ready" (the armed joker's words) also lights the window's button while it holds
    // any: the armed joker shows plainly on its button.
    void showValue(const std::string& name, const TAM::gAny& value) override;
};

} // namespace game
