#pragma once
// The baked data files the game reads at start, by their resource names; the tools that show
// the game's windows read the same ones.

namespace game {

inline constexpr const char* kFontsFile = "data/share/font fonts.xml";
// Looked up in the chosen language's folder.
inline constexpr const char* kStringsFile = "strings.xml";
inline constexpr const char* kSoundFile = "data/share/main/other sound.xml";
inline constexpr const char* kShopFile = "data/share/main/other shop_items.xml";
// Below the Resources folder: the game's icon at the size window managers show best (the same
// baked set is installed for the desktop's menus).
inline constexpr const char* kWindowIconFile = "icons/64.png";

} // namespace game
