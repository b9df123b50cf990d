/*
 * Draws a loading picture and a stack of timed splashes while the base class runs the task on its
 * worker thread. The constructor fills the screen through read, attach loads the main pictures,
 * start sets the task and animation going, and update and render then run once per frame.
 * splashIndex_ counts the splashes whose fade has begun and moves on by time or by skipSplash. The
 * menus and isFinished both wait until it has passed the last splash and progress has reached 100.
 */
#include "game/app/loader_screen.h"

#include "engine/graphics/render.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "engine/service/timer.h"

#include <sys/stat.h>

namespace game {

namespace {

constexpr float kLogicalWidth = 1024.0f;
constexpr float kLogicalHeight = 768.0f;

bool fileExists(const std::string& path) {
    struct stat info {};
    // Rejects folders as well as missing files; a splash without a "FILE" text arrives here as an
    // empty path.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A relative splash path names a file below the Resources folder, wherever the process stands.
std::string onDisk(const std::string& path) {
    if (path.empty() || path.front() == '/' || TAM::g_fileSystem == nullptr) {
        return path;
    }
    return TAM::g_fileSystem->resourcesFolder() + path;
}

} // namespace

G_LOADER_SCREEN::G_LOADER_SCREEN(Task task) : TC_LOADER(std::move(task)) {
    TAM::TC_REPOSITORY* repository = TAM::g_repository;
    // Returning early leaves no splashes, so the end of the screen then depends on loading
    // progress alone.
    if (repository == nullptr || repository->find(kLoadingScreenFile) == nullptr) {
        return;
    }
    pugi::xml_document* document = repository->getXml(kLoadingScreenFile);
    if (document == nullptr) {
        return;
    }
    read(document->document_element());
    repository->releaseData(kLoadingScreenFile);
}

G_LOADER_SCREEN::G_LOADER_SCREEN(Task task, const pugi::xml_node& root)
    : TC_LOADER(std::move(task)) {
    read(root);
}

G_LOADER_SCREEN::~G_LOADER_SCREEN() {
    // The task may still be writing into the game: wait before anything goes.
    wait();
    // These textures are the loading screen's own, not the repository's: the sprites let go
    // of them before they are released.
    backdrop_.texture = nullptr;
    if (backdropTexture_ != nullptr && TAM::g_render != nullptr) {
        TAM::g_render->releaseTexture(backdropTexture_);
    }
    // The fade tweens hold pointers to the splashes' colours, so they go before the splashes do.
    effects_.clear();
    for (auto& splash : splashes_) {
        splash->sprite.texture = nullptr;
        if (splash->texture != nullptr && TAM::g_render != nullptr) {
            TAM::g_render->releaseTexture(splash->texture);
        }
    }
    splashes_.clear();
}

void G_LOADER_SCREEN::read(const pugi::xml_node& root) {
    if (!root) {
        return;
    }
    if (pugi::xml_node node = root.child("background")) {
        background_.readXml(node);
    }
    if (pugi::xml_node node = root.child("logo")) {
        logo_.readXml(node);
    }
    if (pugi::xml_node node = root.child("animation")) {
        animation_.readXml(node);
    }
    pugi::xml_node splashes = root.child("splashes");
    if (!splashes) {
        return;
    }
    if (pugi::xml_attribute a = splashes.attribute("time_per_splash")) {
        timePerSplash_ = a.as_float(timePerSplash_);
    }
    if (pugi::xml_attribute a = splashes.attribute("time_fade")) {
        fadeTime_ = a.as_float(fadeTime_);
    }
    if (pugi::xml_attribute a = splashes.attribute("back_color")) {
        TAM::TS_COLOR color = 0u;
        std::string text = a.as_string();
        // Text that readColor does not accept is read as a hexadecimal colour instead.
        if (!TAM::readColor(text, color)) {
            color = TAM::readHexColor(text);
        }
        if (TAM::g_render != nullptr) {
            // Four equal pixels make a plain 2 by 2 texture, which the sprite stretches over the
            // 1024 by 768 logical screen.
            backdropTexture_ = TAM::g_render->createTexture(2, 2);
            uint32_t pixels[4] = {color.argb, color.argb, color.argb, color.argb};
            TAM::g_render->fillTexture(backdropTexture_, pixels);
        }
        // Without a renderer (tests, tools) the backdrop still exists and draws nothing.
        hasBackdrop_ = true;
        backdrop_.setTexture(backdropTexture_);
        backdrop_.setSize(kLogicalWidth, kLogicalHeight);
        backdrop_.setHotSpot(4);
        if (backdrop_.transform != nullptr) {
            backdrop_.transform->position.x = kLogicalWidth / 2.0f;
            backdrop_.transform->position.y = kLogicalHeight / 2.0f;
        }
    }
    for (pugi::xml_node child : splashes.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string path = onDisk(child.child("FILE").text().as_string());
        // A splash whose picture is missing is left out altogether, so it takes no display time
        // and splashCount does not include it.
        if (!fileExists(path)) {
            continue;
        }
        auto splash = std::make_unique<Splash>();
        splash->texture = TAM::g_render != nullptr ? TAM::g_render->loadTexture(path) : nullptr;
        splash->sprite.setTexture(splash->texture);
        if (pugi::xml_node position = child.child("POS")) {
            float x = 0.0f;
            float y = 0.0f;
            if (TAM::readPoint(position.text().as_string(), x, y) &&
                splash->sprite.transform != nullptr) {
                splash->sprite.transform->position.x = x;
                splash->sprite.transform->position.y = y;
            }
        }
        if (child.child("HOT_SPOT")) {
            splash->sprite.setHotSpot(4, 0.0f, 0.0f);
        }
        splashes_.push_back(std::move(splash));
    }
}

// Covers the main pictures only: splash and backdrop textures are created in read and stay until
// the destructor.
void G_LOADER_SCREEN::attach() {
    background_.load();
    logo_.load();
    animation_.load();
}

void G_LOADER_SCREEN::detach() {
    background_.unload();
    logo_.unload();
    animation_.unload();
}

void G_LOADER_SCREEN::start() {
    TC_LOADER::start();
    animation_.play(0.0f);
}

// Has to run before splashIndex_ is advanced, since it fades the splash at that index.
void G_LOADER_SCREEN::startFade() {
    if (splashIndex_ >= splashes_.size()) {
        return;
    }
    Splash& splash = *splashes_[splashIndex_];
    // The target is white with zero alpha, so from the starting 0xFFFFFFFF only the opacity
    // changes. The tween writes through the pointer, which stays valid because each splash is
    // allocated on its own.
    effects_.add(new TAM::TC_BOT_COLOR(&splash.color, fadeTime_, TAM::TS_COLOR(0x00FFFFFFu), 0.0f));
}

void G_LOADER_SCREEN::skipSplash() {
    // Restarting the timer gives the next splash its full time.
    splashTimer_ = 0.0f;
    startFade();
    if (splashIndex_ < splashes_.size()) {
        ++splashIndex_;
    }
}

bool G_LOADER_SCREEN::windowsReady() const {
    return windows_ != nullptr && splashIndex_ >= splashes_.size() && progress() >= 100;
}

void G_LOADER_SCREEN::update() {
    animation_.update();
    effects_.update();
    if (splashIndex_ < splashes_.size()) {
        // With three splashes at 2 seconds each, the fades begin at about 2, 4 and 6 seconds. At
        // most one starts per update, and time beyond the limit is dropped.
        splashTimer_ += TAM::g_frameDelta;
        if (splashTimer_ >= timePerSplash_) {
            splashTimer_ = 0.0f;
            startFade();
            ++splashIndex_;
        }
    } else if (windowsReady()) {
        // The windows were filled by the worker; from 100 on they are the main thread's.
        windows_->update();
    }
}

void G_LOADER_SCREEN::render() {
    // Drawn first, the menus lie beneath everything else, and the last splash can still be fading
    // over them.
    if (windowsReady()) {
        windows_->render();
    }
    background_.draw();
    logo_.draw();
    animation_.draw();
    // Runs backwards so that splash 0 is drawn last, on top: as it fades it uncovers splash 1. The
    // test before the decrement keeps the unsigned index from wrapping at zero.
    for (size_t i = splashes_.size(); i-- > 0;) {
        Splash& splash = *splashes_[i];
        if (backdropTexture_ != nullptr) {
            // One backdrop sprite serves every splash, keeping its own RGB but taking that
            // splash's alpha: at 0x80FFFFFF both are half transparent. At full opacity it would
            // hide the splashes below.
            backdrop_.setColor((splash.color.argb & 0xFF000000u) |
                               (backdrop_.color().argb & 0x00FFFFFFu));
            backdrop_.draw();
        }
        splash.sprite.setColor(splash.color);
        splash.sprite.draw();
    }
}

bool G_LOADER_SCREEN::isFinished() {
    // Once set, the result stays true and progress is no longer asked.
    if (!finished_ && progress() >= 100 && splashIndex_ >= splashes_.size()) {
        finished_ = true;
    }
    return finished_;
}

} // namespace game
