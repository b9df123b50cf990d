#pragma once
// What the screen windows need from the game around them: the current player, the packs, the
// window registry, the title screens, starting levels, level commands, sounds, texts and the
// tutorial's screen steps. The game object implements it; tests implement it over the
// progression library and a window manager of their own.
#include <cstdint>
#include <string>

namespace TAM {
class gWindowManager;
}

namespace game {

class gLevelCatalogue;
class gPlayer_Solitaire;

class sgScreenHost {
public:
    virtual ~sgScreenHost() = default;

    // Null when there is none.
    virtual gPlayer_Solitaire* currentPlayer() = 0;
    virtual gLevelCatalogue& catalogue() = 0;
    // The menu window registry.
    virtual TAM::gWindowManager& windows() = 0;
    // "window_background", "title", "title_top", "title_logo".
    virtual void showTitle() = 0;
    // Starts a level of a pack; levelName empty: the pack's level file at that index.
    virtual bool startLevel(int32_t pack, int32_t level, const std::string& levelName) = 0;
    // A named command for the level ("level_..."), passed on to the gameplay scene.
    virtual void levelCommand(const std::string& name) = 0;
    virtual void playSound(const std::string& name) = 0;
    // The localized text of a key (the string table's answer for unknown keys).
    virtual std::u16string text(const std::string& key) const = 0;
    virtual void savePlayers() = 0;

    // The tutorial's screen steps; nothing happens without a tutorial.
    virtual void tutorialStart(int32_t /*step*/) {}
    virtual void tutorialCompleteStep() {}
    virtual void tutorialStop() {}
    // The running step's index; -1 when none runs.
    virtual int32_t tutorialCurrentIndex() const { return -1; }
};

} // namespace game
