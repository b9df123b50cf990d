#pragma once
// G_LOADER_SCREEN: what the player sees while the game data loads. A background, a logo and a
// looping animation, under a stack of splash pictures that fade away one after the other (a
// click or any key skips the current one); the loading itself runs on the worker thread of
// TC_LOADER. Described by "data/share/main/other screen_loading.xml".
#include "engine/core/base.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/bots.h"
#include "engine/graphics/sprite.h"
#include "engine/service/loader.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace TAM {
class gWindowManager;
}

namespace game {

inline constexpr const char* kLoadingScreenFile = "data/share/main/other screen_loading.xml";

class G_LOADER_SCREEN : public TAM::TC_LOADER {
public:
    // Reads the screen from the repository (an empty screen when the file is missing).
    explicit G_LOADER_SCREEN(Task task);
    // Reads the screen from a document element (tests, tools).
    G_LOADER_SCREEN(Task task, const pugi::xml_node& root);
    ~G_LOADER_SCREEN() override;

    void attach();
    void detach();
    void start() override;
    void update() override;
    void render() override;
    void skipSplash();
    bool isFinished();

    // The menus drawn and advanced once loading has finished; null: none.
    void setWindows(TAM::gWindowManager* windows) { windows_ = windows; }

    float fadeTime() const { return fadeTime_; }
    float timePerSplash() const { return timePerSplash_; }
    size_t splashCount() const { return splashes_.size(); }
    size_t splashIndex() const { return splashIndex_; }
    bool hasBackdrop() const { return hasBackdrop_; }
    // The current colour of splash i (its fade).
    TAM::TS_COLOR splashColor(size_t i) const { return splashes_[i]->color; }

private:
    struct Splash {
        TAM::G_SPRITE sprite;
        TAM::TS_TEXTURE* texture = nullptr;
        // Animated by the fade tween, given to the sprite when drawn.
        TAM::TS_COLOR color = 0xFFFFFFFFu;
    };

    void read(const pugi::xml_node& root);
    void startFade();
    bool windowsReady() const;

    TAM::G_SPRITE background_;
    TAM::G_SPRITE logo_;
    TAM::G_ANIMATION animation_;
    float fadeTime_ = 0.2f;
    float timePerSplash_ = 2.0f;
    TAM::G_SPRITE backdrop_;
    TAM::TS_TEXTURE* backdropTexture_ = nullptr;
    bool hasBackdrop_ = false;
    std::vector<std::unique_ptr<Splash>> splashes_;
    bool finished_ = false;
    size_t splashIndex_ = 0;
    float splashTimer_ = 0.0f;
    TAM::gObjectList effects_;
    TAM::gWindowManager* windows_ = nullptr;
};

} // namespace game
