#include "engine/platform/gl/gl_device.h"

#include "engine/platform/platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace TAM::platform {

GlDevice::~GlDevice() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
}

int GlDevice::init() {
    if (window_ == nullptr) {
        return -112;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (context == nullptr) {
        echoToStderr("OpenGL", SDL_GetError());
        return -112;
    }
    context_ = context;
    SDL_GL_SetSwapInterval(1);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    return 1;
}

void GlDevice::resize(int width, int height) {
    width_ = width;
    height_ = height;
}

void GlDevice::clear(uint32_t argb) {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDevice::present() { SDL_GL_SwapWindow(window_); }

} // namespace TAM::platform
