#pragma once
// A texture a widget names: one counted use of the repository's texture while the widget is
// attached, the renderer's default texture otherwise, so a detached widget still draws safely.
#include "engine/graphics/texture.h"

#include <string>

namespace TAM {

class TS_GUI_TEXTURE {
public:
    explicit TS_GUI_TEXTURE(std::string name = {});
    TS_GUI_TEXTURE(const TS_GUI_TEXTURE&) = delete;
    TS_GUI_TEXTURE& operator=(const TS_GUI_TEXTURE&) = delete;
    ~TS_GUI_TEXTURE();

    // Takes one use of the named texture (once; later calls answer the texture held).
    TS_TEXTURE* acquire();
    // Gives the use back and falls back to the default texture.
    void release();

    // The texture held, or the default texture.
    TS_TEXTURE* get() const;
    bool held() const { return held_; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    // The same for every texture of the same name, attached or not: what drawing is grouped
    // by, so that a layout groups its widgets before its window is attached.
    const void* key() const { return key_; }
    int32_t width() const;
    int32_t height() const;

private:
    std::string name_;
    const void* key_ = nullptr;
    TS_TEXTURE* texture_ = nullptr;
    bool held_ = false;
};

} // namespace TAM
