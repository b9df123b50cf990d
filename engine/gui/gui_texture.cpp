#include "engine/gui/gui_texture.h"

#include "engine/graphics/render.h"
#include "engine/resources/repository.h"

#include <mutex>
#include <set>

namespace TAM {

namespace {

// One entry per texture name ever named by a widget; windows are built on the loading thread.
const void* internName(const std::string& name) {
    static std::mutex lock;
    static std::set<std::string> names;
    std::lock_guard<std::mutex> guard(lock);
    return &*names.insert(name).first;
}

} // namespace

TS_GUI_TEXTURE::TS_GUI_TEXTURE(std::string name)
    : name_(std::move(name)), key_(internName(name_)) {}

void TS_GUI_TEXTURE::setName(const std::string& name) {
    name_ = name;
    key_ = internName(name_);
}

TS_GUI_TEXTURE::~TS_GUI_TEXTURE() {
    release();
}

TS_TEXTURE* TS_GUI_TEXTURE::acquire() {
    if (!held_) {
        // Without a repository (tools, some tests) the widget draws with the default texture.
        texture_ = g_repository != nullptr ? g_repository->getTexture(name_) : defaultTexture();
        held_ = true;
    }
    return get();
}

void TS_GUI_TEXTURE::release() {
    if (held_) {
        if (g_repository != nullptr && texture_ != nullptr && texture_ != defaultTexture()) {
            g_repository->releaseTexture(texture_);
        }
        held_ = false;
    }
    texture_ = nullptr;
}

TS_TEXTURE* TS_GUI_TEXTURE::get() const {
    return texture_ != nullptr ? texture_ : defaultTexture();
}

int32_t TS_GUI_TEXTURE::width() const {
    TS_TEXTURE* t = get();
    return t != nullptr ? t->width : 0;
}

int32_t TS_GUI_TEXTURE::height() const {
    TS_TEXTURE* t = get();
    return t != nullptr ? t->height : 0;
}

} // namespace TAM
