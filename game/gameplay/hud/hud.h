#pragma once
// The gameplay HUD: the windows that lie over the board while a level is played.
//
//   sgHUD_Base             links and actions              hud_base.h
//   sgHUD_LevelProgress    the pins picture, roll boxes   hud_level_progress.h
//   sgHUD_Multipler        the multiplier meter           hud_multipler.h
//   sgHUD_ButtonWithLabel  a button with its amount       hud_button_label.h
//   the factory and the HUD window manager                hud_factory.h
#include "game/gameplay/hud/hud_base.h"
#include "game/gameplay/hud/hud_button_label.h"
#include "game/gameplay/hud/hud_factory.h"
#include "game/gameplay/hud/hud_level_progress.h"
#include "game/gameplay/hud/hud_multipler.h"
