#include "engine/gui/gui_texture.h"

#include "engine/graphics/render.h"
#include "engine/resources/repository.h"

namespace TAM {

TS_GUI_TEXTURE::TS_GUI_TEXTURE(std::string name) : name_(std::move(name)) {}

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
